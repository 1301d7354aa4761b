/*
 * Sends texts to ScaleMyView, mostly through the host callback, and checks what becomes of the
 * running scene, ScalePixels, the stored ratio and the log. An accepted number n sets ScalePixels
 * to n + 1 and the scene's y scale to (n + 2) / 100, so 89 gives 90 and 0.91. The scale arrives
 * through an action, so the tests run the clock for half a second before reading the final value.
 */
#include <cmath>

#include "app/GameApplication.h"
#include "game/game_test_support.h"
#include "host/HostCallbacks.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

class BannerScalingTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        ASSERT_TRUE(app_.run());
        registerHostCallbacks(host_);
        // Installed after the application has started, so settings written during start-up are not
        // recorded.
        petal::SettingsStore::shared().setChangeObserver(
            [this](const petal::SettingChange& change) { changes_.push_back(change.key); });
    }
    void TearDown() override {
        // The observer captures this fixture while the store is shared, so it must go before the
        // fixture is destroyed.
        petal::SettingsStore::shared().setChangeObserver({});
        DirectorTest::TearDown();
    }

    petal::Scene& scene() { return *director().runningScene(); }
    // Writing the setting notifies the observer too; clearing afterwards leaves only the changes
    // made by the scaling under test.
    void setBannerAtBottom(bool bottom) {
        petal::SettingsStore::shared().setBool(StoredKey::kAdGravityBottom, bottom);
        changes_.clear();
    }

    GameApplication app_;
    std::vector<std::string> changes_;
};

TEST_F(BannerScalingTest, EightyNineSqueezesTheSceneToNinetyOnePercent) {
    struct Case {
        bool bannerAtBottom;
        petal::Vec2 anchor;
        float fixedEdge;  // design y of the edge that stays: top at the bottom banner, else bottom
    };
    const Case cases[] = {{true, {0.5f, 1.0f}, 1024.0f}, {false, {0.5f, 0.0f}, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bannerAtBottom ? "banner at the bottom" : "banner at the top");
        // Without this the second case would start at the 0.91 left by the first, and the halfway
        // check could not pass.
        scene().setScale(1.0f);
        setBannerAtBottom(c.bannerAtBottom);

        ASSERT_TRUE(host_.playCallback("ScaleMyView", {"89"}));
        EXPECT_EQ(ScalePixels, 90.0f);
        EXPECT_EQ(scene().anchorPoint(), c.anchor);
        runFor(0.25);
        EXPECT_GT(scene().scaleY(), 0.91f);
        EXPECT_LT(scene().scaleY(), 1.0f);
        runFor(0.25);
        EXPECT_FLOAT_EQ(scene().scaleY(), 0.91f);
        EXPECT_EQ(scene().scaleX(), 1.0f);

        const petal::Rect box = scene().boundingBox();
        // The height shrinks to 931.84, so with the banner at the bottom the box spans 92.16 to
        // 1024, and with it at the top 0 to 931.84.
        const float kept = c.bannerAtBottom ? box.origin.y + box.size.height : box.origin.y;
        EXPECT_NEAR(kept, c.fixedEdge, 1e-3f);
        EXPECT_NEAR(box.size.height, 0.91f * 1024.0f, 1e-2f);
        EXPECT_EQ(changes_, std::vector<std::string>{StoredKey::kScaleRatio});
        EXPECT_FLOAT_EQ(reopenedStore().getFloat(StoredKey::kScaleRatio), 0.91f);
    }
}

TEST_F(BannerScalingTest, TheSameValueAgainDoesNothing) {
    host_.playCallback("ScaleMyView", {"89"});
    runFor(0.5);
    changes_.clear();
    host_.playCallback("ScaleMyView", {"89"});
    // Checked before the clock runs: later, a finished action would leave a count of zero as well.
    EXPECT_EQ(scene().numberOfRunningActions(), 0u);
    EXPECT_TRUE(changes_.empty());
    runFor(0.5);
    EXPECT_FLOAT_EQ(scene().scaleY(), 0.91f);
}

TEST_F(BannerScalingTest, NumbersKeepTheAtoiRulesAndTheFormulas) {
    struct Case {
        const char* text;
        float scalePixels;
        float bottomScale;
        float topScale;
    };
    // Leading blanks, a plus sign, leading zeros and trailing text are accepted: "007" reads as 7,
    // giving 8 and 0.09.
    const Case cases[] = {
        {"89", 90.0f, 0.91f, 0.91f}, {" 89 px", 90.0f, 0.91f, 0.91f}, {"+49", 50.0f, 0.51f, 0.51f},
        {"0", 1.0f, 0.02f, 0.02f},   {"007", 8.0f, 0.09f, 0.09f},     {"99", 100.0f, 1.01f, 1.01f},
    };
    for (const Case& c : cases) {
        for (const bool bottom : {true, false}) {
            SCOPED_TRACE(std::string("'") + c.text + (bottom ? "' bottom" : "' top"));
            // An action still running from the previous pass would overwrite the scale reset on
            // the next line.
            scene().stopAllActions();
            scene().setScale(1.0f);
            setBannerAtBottom(bottom);
            ScaleMyView(c.text);
            runFor(0.5);
            EXPECT_EQ(ScalePixels, c.scalePixels);
            EXPECT_FLOAT_EQ(scene().scaleY(), bottom ? c.bottomScale : c.topScale);
        }
    }
}

// Only a share of 1 % to 100 % of the height leaves a scene Play can be reached on.
TEST_F(BannerScalingTest, ATextWithoutAUsableNumberIsIgnoredAndLogged) {
    // Sets a known state of 0.91 and 90, so an ignored text shows as nothing having moved.
    host_.playCallback("ScaleMyView", {"89"});
    runFor(0.5);
    changes_.clear();
    // The logged percentage is n + 1, so 100 is refused as 101. For 2147483647 the sum exceeds a
    // 32-bit int and must still print as a positive number.
    const std::pair<const char*, const char*> cases[] = {
        {"", "holds no number"},
        {"   ", "holds no number"},
        {"abc", "holds no number"},
        {"-", "holds no number"},
        {"+ 5", "holds no number"},
        {"x89", "holds no number"},
        {"banner\ngone", "\"banner?gone\": it holds no number"},
        {"-1", "0 % of the height is outside 1..100"},
        {"-2", "-1 % of the height is outside 1..100"},
        {"-5", "-4 % of the height is outside 1..100"},
        {"-101", "-100 % of the height is outside 1..100"},
        {"100", "101 % of the height is outside 1..100"},
        {"2147483647", "2147483648 % of the height is outside 1..100"},
        {"-2147483648", "-2147483647 % of the height is outside 1..100"},
    };
    for (const auto& [text, logged] : cases) {
        for (const bool bottom : {true, false}) {
            SCOPED_TRACE(std::string("'") + text + (bottom ? "' bottom" : "' top"));
            setBannerAtBottom(bottom);
            log_.clear();
            ASSERT_TRUE(host_.playCallback("ScaleMyView", {text}));
            runFor(0.5);
            EXPECT_FLOAT_EQ(scene().scaleY(), 0.91f);
            EXPECT_EQ(ScalePixels, 90.0f);
            EXPECT_TRUE(changes_.empty());
            EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "ScaleMyView", {logged})) << log_.dump();
        }
    }
    ASSERT_TRUE(host_.playCallback("ScaleMyView", {}));  // no argument at all
    EXPECT_EQ(ScalePixels, 90.0f);
}

TEST_F(BannerScalingTest, OnlyTheRunningSceneIsScaled) {
    host_.playCallback("ScaleMyView", {"89"});
    runFor(0.5);
    petal::Scene* next = petal::Scene::create();
    ASSERT_TRUE(director().replaceScene(next));
    // The replacement scene becomes the running one during a loop step, not inside replaceScene.
    director().mainLoopStep();
    ASSERT_EQ(director().runningScene(), next);
    EXPECT_EQ(next->scaleY(), 1.0f);
}

}  // namespace
}  // namespace game::test
