#include "helpers/ZukLanguage.h"

#include "game/game_test_support.h"
#include "host/HostClasses.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

using LanguageTest = GameTest;

petal::HostCall multilang(const std::string& number) {
    return {HostClass::kActivity, "call_multilang", HostClass::kStringToVoid, {number}};
}

TEST_F(LanguageTest, DeviceLanguageDecidesUntilThePlayerChooses) {
    struct Case {
        std::string deviceCode;
        int expected;
    };
    const Case cases[] = {
        {"zh", 0},     {"fr", 1}, {"de", 2},      {"es", 3}, {"ru", 4},  {"ko", 5},
        {"ja", 6},     {"nl", 7}, {"ar", 8},      {"hi", 9}, {"en", 10}, {"pt", 10},
        {"pt_BR", 10}, {"", 10},  {"zh-Hans", 0}, {"FR", 1}, {"it", 10},
    };
    for (const Case& c : cases) {
        for (const bool chosen : {false, true}) {
            SCOPED_TRACE("device '" + c.deviceCode + (chosen ? "' with" : "' without") +
                         " a stored choice");
            petal::SettingsStore& store = petal::SettingsStore::shared();
            store.setBool(StoredKey::kIsLocalAppLanguage, chosen);
            store.setInt(StoredKey::kMyLanguageCode, 4);
            host_.setLanguageCode(c.deviceCode);
            host_.clearCalls();
            LanguageID = 99;

            ZukResolveLanguageID();

            const int expected = chosen ? 4 : c.expected;
            EXPECT_EQ(LanguageID, expected);
            EXPECT_EQ(host_.calls(), std::vector{multilang(std::to_string(expected))});
            EXPECT_TRUE(log_.has(petal::LogLevel::Debug, "ZukLanguage",
                                 {std::string("LanguageID IsLocalAppLanguage ") +
                                  (chosen ? "true " : "false ") + std::to_string(expected)}));
        }
    }
}

TEST_F(LanguageTest, AStoredChoiceIsUsedAsItIs) {
    petal::SettingsStore::shared().setBool(StoredKey::kIsLocalAppLanguage, true);
    // "MyLanguageCode" absent reads 0: Chinese.
    host_.setLanguageCode("fr");
    ZukResolveLanguageID();
    EXPECT_EQ(LanguageID, 0);
}

TEST_F(LanguageTest, HostNumberAfterTheTitlePictures) {
    const std::pair<int, int> cases[] = {{0, 0},   {5, 5},   {9, 9},  {10, 10},
                                         {11, 10}, {12, 10}, {-1, 10}};
    for (const auto& [languageID, number] : cases) {
        EXPECT_EQ(ZukHostLanguageNumber(languageID), number) << languageID;
    }
}

}  // namespace
}  // namespace game::test
