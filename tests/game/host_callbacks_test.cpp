/*
 * Plays named host callbacks through the simulated host and checks what each leaves behind:
 * message boxes, a stored flag, a log line. The fixture swaps in a handler that records boxes as
 * text and title pairs, and one table-driven test runs the callbacks in sequence against the same
 * settings store.
 */
#include "game/game_test_support.h"
#include "host/HostCallbacks.h"
#include "petal/message_box.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

class HostCallbacksTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        registerHostCallbacks(host_);
        // The handler captures this, so it must not outlive the fixture; the previous one is kept
        // for TearDown to put back.
        oldHandler_ =
            petal::setMessageBoxHandler([this](const std::string& text, const std::string& title) {
                boxes_.push_back({text, title});
            });
    }
    void TearDown() override {
        petal::setMessageBoxHandler(std::move(oldHandler_));
        GameTest::TearDown();
    }

    std::vector<std::pair<std::string, std::string>> boxes_;
    petal::MessageBoxHandler oldHandler_;
};

TEST_F(HostCallbacksTest, AdvertisingAndShareCallbacks) {
    struct Case {
        const char* callback;
        std::vector<std::pair<std::string, std::string>> boxes;
        bool storesFlag;
        bool flag;
    };
    // Order matters: the flag goes true, false, then true again, so the third row proves that a
    // stored false is overwritten.
    const Case cases[] = {
        {"isAdColonyAdAvailable", {{"AdColony ad Available", "AdColony ad Available"}}, true, true},
        {"AdColonyVideoShown",
         {{"AdColony Video Compelte", "AdColony Video Compelte"}},
         true,
         false},
        {"isAdColonyAdAvailable", {{"AdColony ad Available", "AdColony ad Available"}}, true, true},
        {"saveShareCallback", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callback);
        boxes_.clear();
        log_.clear();
        const std::string before = petal::SettingsStore::shared().toXml();

        ASSERT_TRUE(host_.playCallback(c.callback));

        EXPECT_EQ(boxes_, c.boxes);
        if (c.storesFlag) {
            // Reads the flag from a reopened store, so a value held only in memory would not pass.
            const petal::SettingsStore onDisk = reopenedStore();
            EXPECT_TRUE(onDisk.hasKey(StoredKey::kIsAdColonyAdAvailable));
            EXPECT_EQ(onDisk.getBool(StoredKey::kIsAdColonyAdAvailable), c.flag);
        } else {
            EXPECT_EQ(petal::SettingsStore::shared().toXml(), before);
            EXPECT_TRUE(log_.has(petal::LogLevel::Info, "saveShareCallback", {"Sharing Done"}));
        }
        EXPECT_TRUE(host_.calls().empty()) << "callbacks call nothing back";
    }
}

}  // namespace
}  // namespace game::test
