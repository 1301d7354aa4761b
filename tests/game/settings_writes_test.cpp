// One player action, one settings write: keys that belong together reach the disk in the same
// write, so a kill between two writes can never leave one without the other.
#include <algorithm>
#include <functional>
#include <optional>

#include "app/GameApplication.h"
#include "game/game_test_support.h"
#include "helpers/ZukLanguage.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "petal/atomic_write.h"
#include "petal/doubles/recording_settings_backend.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

using SettingsWritesTest = DirectorTest;

struct Action {
    const char* what;
    std::function<void()> act;
    std::vector<const char*> keys;  // stored by the one write
};

std::vector<Action> actions(GameApplication& app) {
    return {
        {"launch", [&] { app.run(); }, {StoredKey::kScaleRatio, StoredKey::kAdGravityBottom}},
        {"language choice",
         [] { ZukStoreLanguageChoice(7); },
         {StoredKey::kIsLocalAppLanguage, StoredKey::kMyLanguageCode}},
        {"mini-game chooser",
         [] { MiniGame_LevelScreen::create(); },
         {StoredKey::kSumOnHelp, StoredKey::kBicycleHelp, StoredKey::kShootJellyHelp,
          StoredKey::kBubbleHelp}},
    };
}

TEST_F(SettingsWritesTest, EachActionWritesItsKeysTogetherInOneWrite) {
    GameApplication app;
    for (const Action& c : actions(app)) {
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

// On a phone the store is the host's preferences: each action sets its keys there and then
// flushes them once, and the game writes no file of its own.
TEST_F(SettingsWritesTest, WithAHostBackendEachActionSetsItsKeysThereAndFlushesOnce) {
    GameApplication app;
    petal::RecordingSettingsBackend host;
    petal::SettingsStore::shared().setBackend(&host);
    for (const Action& c : actions(app)) {
        SCOPED_TRACE(c.what);
        host.clearCalls();
        c.act();
        ASSERT_FALSE(host.calls().empty());
        EXPECT_EQ(host.calls().back(), "flush");
        EXPECT_EQ(std::count(host.calls().begin(), host.calls().end(), "flush"), 1);
        for (const char* key : c.keys) {
            EXPECT_TRUE(host.flushedValues().contains(key)) << key;
        }
    }
    EXPECT_FALSE(petal::FileUtils::shared().exists(petal::SettingsStore::kDefaultFileName));
    EXPECT_EQ(ZukStoredLanguageChoice(), 7);
    host.hostSetOther(StoredKey::kMyLanguageCode);  // the host's own string
    EXPECT_EQ(ZukStoredLanguageChoice(), std::nullopt);
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "ZukLanguage",
                         {"MyLanguageCode is stored as other, not an int"}));
}

}  // namespace
}  // namespace game::test
