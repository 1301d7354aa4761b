/*
 * Checks how LanguageID is settled from a stored choice or, without one, from the device's
 * language code, and which number the host is told. Input goes into the shared settings store or
 * straight into its file, and into host_ as the device code. ZukResolveLanguageID then runs, and
 * the global, the recorded host calls and the log are compared with the case. These outlive a
 * loop's turn, so the call record is emptied before each resolve.
 */
#include "helpers/ZukLanguage.h"

#include <optional>

#include "game/game_test_support.h"
#include "host/HostClasses.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

using LanguageTest = GameTest;

// The one host call a resolve should make, with the number passed as decimal text.
petal::HostCall multilang(const std::string& number) {
    return {HostClass::kActivity, "call_multilang", HostClass::kStringToVoid, {number}};
}

TEST_F(LanguageTest, DeviceLanguageDecidesUntilThePlayerChooses) {
    struct Case {
        std::string deviceCode;
        int expected;
    };
    // Codes without a number of their own, such as "pt", "it" and the empty one, share 10 with
    // "en". "zh-Hans" and "FR" show that a suffix or upper case does not spoil a match.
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
            // Code 4 is stored in both runs, so only the flag differs: with "fr" the result is 1
            // while the flag is false and 4 once it is true.
            store.setInt(StoredKey::kMyLanguageCode, 4);
            host_.setLanguageCode(c.deviceCode);
            host_.clearCalls();
            // 99 is no case's result, so a resolve that left the global alone would fail.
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

// A flag without a usable code (a torn write, a host's own value) is no choice: the device decides.
TEST_F(LanguageTest, AFlagWithoutAUsableCodeIsNoChoiceAndIsLogged) {
    struct Case {
        const char* code;  // the "MyLanguageCode" element, empty: absent
        std::optional<int> choice;
        const char* logged;  // Warning under "ZukLanguage", empty: none
    };
    const Case cases[] = {
        {"<int name=\"MyLanguageCode\" value=\"0\" />", 0, ""},
        {"<int name=\"MyLanguageCode\" value=\"10\" />", 10, ""},
        {"", std::nullopt, "MyLanguageCode is missing"},
        {"<string name=\"MyLanguageCode\">4</string>", std::nullopt,
         "MyLanguageCode is stored as other"},
        {"<float name=\"MyLanguageCode\" value=\"4.0\" />", std::nullopt,
         "MyLanguageCode is stored as float, not an int"},
        {"<int name=\"MyLanguageCode\" value=\"11\" />", std::nullopt,
         "MyLanguageCode 11 is outside 0..10"},
        {"<int name=\"MyLanguageCode\" value=\"999\" />", std::nullopt,
         "MyLanguageCode 999 is outside 0..10"},
        {"<int name=\"MyLanguageCode\" value=\"-1\" />", std::nullopt,
         "MyLanguageCode -1 is outside 0..10"},
    };
    host_.setLanguageCode("fr");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Raw text lets the code be absent or of another type beside a true flag.
        petal::test::writeFile(writable() + "/" + petal::SettingsStore::kDefaultFileName,
                               std::string("<map><boolean name=\"IsLocalAppLanguage\" "
                                           "value=\"true\" />") +
                                   c.code + "</map>");
        ASSERT_EQ(petal::SettingsStore::shared().open(), petal::SettingsLoad::Loaded);
        // Cleared after open(), so only messages from the two calls below count.
        log_.clear();
        host_.clearCalls();

        EXPECT_EQ(ZukStoredLanguageChoice(), c.choice);
        ZukResolveLanguageID();

        // A stored 0 is a real choice: value_or keeps it and yields 1 only for nullopt.
        const int expected = c.choice.value_or(1);  // the device's French otherwise
        EXPECT_EQ(LanguageID, expected);
        EXPECT_EQ(host_.calls(), std::vector{multilang(std::to_string(expected))});
        if (*c.logged != '\0') {
            EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "ZukLanguage", {c.logged}));
        } else {
            EXPECT_FALSE(log_.has(petal::LogLevel::Warning, "ZukLanguage", {"ignoring"}));
        }
    }
}

// 0 to 10 pass unchanged; numbers outside that range, here 11, 12 and -1, become 10.
TEST_F(LanguageTest, HostNumberAfterTheTitlePictures) {
    const std::pair<int, int> cases[] = {{0, 0},   {5, 5},   {9, 9},  {10, 10},
                                         {11, 10}, {12, 10}, {-1, 10}};
    for (const auto& [languageID, number] : cases) {
        EXPECT_EQ(ZukHostLanguageNumber(languageID), number) << languageID;
    }
}

}  // namespace
}  // namespace game::test
