// One player action, one settings write: keys that belong together reach the disk in the same
// write, so a kill between two writes can never leave one without the other.
#include <functional>

#include "app/GameApplication.h"
#include "game/game_test_support.h"
#include "helpers/ZukLanguage.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "petal/atomic_write.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

using SettingsWritesTest = DirectorTest;

TEST_F(SettingsWritesTest, EachActionWritesItsKeysTogetherInOneWrite) {
    GameApplication app;
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<const char*> keys;  // stored by the one write
    };
    const Case cases[] = {
        {"launch", [&] { app.run(); }, {StoredKey::kScaleRatio, StoredKey::kAdGravityBottom}},
        {"language choice",
         [] { ZukStoreLanguageChoice(7); },
         {StoredKey::kIsLocalAppLanguage, StoredKey::kMyLanguageCode}},
        {"mini-game chooser",
         [] { MiniGame_LevelScreen::create(); },
         {StoredKey::kSumOnHelp, StoredKey::kBicycleHelp, StoredKey::kShootJellyHelp,
          StoredKey::kBubbleHelp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        petal::FileUtils::shared().removeFile(petal::SettingsStore::kDefaultFileName);
        petal::SettingsStore::shared().open();
        int writes = 0;
        petal::setAtomicWriteProbe([&](const std::string&, petal::AtomicWriteStep step) {
            writes += step == petal::AtomicWriteStep::Done ? 1 : 0;
        });
        c.act();
        petal::setAtomicWriteProbe({});
        EXPECT_EQ(writes, 1);
        const petal::SettingsStore stored = reopenedStore();
        for (const char* key : c.keys) {
            EXPECT_TRUE(stored.hasKey(key)) << key;
        }
    }
}

}  // namespace
}  // namespace game::test
