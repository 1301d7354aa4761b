/*
 * Launches the real application on the test director and checks what a start leaves behind: three
 * host calls in a fixed order, rewritten banner settings on disk, LanguageID and a single splash
 * scene. It also checks how frame points map to the design area, and that a launch happens once,
 * whether run() is repeated or a second application tries.
 */
#include "app/GameApplication.h"
#include "game/game_test_support.h"
#include "host/HostClasses.h"
#include "screens/SplashActivity.h"
#include "state/StoredKeys.h"

namespace game::test {
namespace {

// Spells out the host calls of a launch, so a test can compare the whole record, order included.
class LaunchTest : public DirectorTest {
  protected:
    petal::HostCall tracker() const {
        return {HostClass::kAnalytics,
                "setTrackerWithTrackingId",
                HostClass::kStringToVoid,
                {NAILART_TEST_TRACKING_ID}};
    }
    static petal::HostCall multilang(int n) {
        return {
            HostClass::kActivity, "call_multilang", HostClass::kStringToVoid, {std::to_string(n)}};
    }
    static petal::HostCall hideMore() {
        return {HostClass::kActivity, "hideMore", HostClass::kActivityReturnSignature, {}};
    }
};

TEST_F(LaunchTest, TellsTheHostWritesTheSettingsAndRunsTheSplashScreen) {
    struct Case {
        const char* what;
        bool chosen;       // a language stored by the pop-up
        int storedChoice;  // "MyLanguageCode"
        std::string deviceCode;
        int expectedLanguage;
    };
    // With a choice the device code does not matter: stored 7 beats "fr", and stored 0 still
    // counts as a choice against "de".
    const Case cases[] = {
        // Without a choice the host first hears the platform's own number (French is 4).
        {"device French", false, 0, "fr", static_cast<int>(petal::DeviceLanguage::French)},
        {"device Portuguese", false, 0, "pt", static_cast<int>(petal::DeviceLanguage::Portuguese)},
        {"device unknown", false, 0, "", static_cast<int>(petal::DeviceLanguage::Other)},
        {"chosen Dutch", true, 7, "fr", 7},
        {"chosen Chinese", true, 0, "de", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's scene, so the scene count of 1 below belongs to this launch
        // alone.
        petal::Director::shared().reset();
        ASSERT_TRUE(director().view().setFrameSize(kFrame));
        host_.clearCalls();
        host_.setLanguageCode(c.deviceCode);
        petal::SettingsStore& store = petal::SettingsStore::shared();
        store.setBool(StoredKey::kIsLocalAppLanguage, c.chosen);
        store.setInt(StoredKey::kMyLanguageCode, c.storedChoice);
        // Last run's banner values are rewritten on every start.
        store.setFloat(StoredKey::kScaleRatio, 0.91f);
        store.setBool(StoredKey::kAdGravityBottom, false);
        // Puts 0.91 and false on disk first, so the 1.0 and true read back below must come from
        // run() itself.
        store.flush();

        // Lives for one case only; an application made while another is alive is refused, as
        // OneApplicationLaunchesOnce shows.
        GameApplication app;
        EXPECT_TRUE(app.run());

        EXPECT_EQ(LanguageID, c.expectedLanguage);
        const std::vector<petal::HostCall> expected = {tracker(), multilang(c.expectedLanguage),
                                                       hideMore()};
        EXPECT_EQ(host_.calls(), expected);
        const petal::SettingsStore onDisk = reopenedStore();
        EXPECT_EQ(onDisk.getFloat(StoredKey::kScaleRatio), 1.0f);
        EXPECT_TRUE(onDisk.getBool(StoredKey::kAdGravityBottom));
        EXPECT_NE(runningLayer<SplashActivity>(), nullptr);
        EXPECT_EQ(director().sceneCount(), 1u);
        EXPECT_TRUE(audio_.records().empty()) << "no sound starts at launch";
    }
}

TEST_F(LaunchTest, TheDesignAreaIsStretchedOverTheWholeFrame) {
    GameApplication app;
    ASSERT_TRUE(app.run());
    EXPECT_EQ(director().winSize(), (petal::Size{768.0f, 1024.0f}));
    // View y grows downwards and design y upwards, and each axis has its own scale: x 540 * 768 /
    // 1080 = 384, y 1024 - 960 * 1024 / 1920 = 512.
    const std::pair<petal::Vec2, petal::Vec2> points[] = {
        {{540.0f, 960.0f}, {384.0f, 512.0f}},  // frame centre, design centre
        {{0.0f, 1920.0f}, {0.0f, 0.0f}},       // bottom-left corner
        {{1080.0f, 0.0f}, {768.0f, 1024.0f}},  // top-right corner
    };
    for (const auto& [view, design] : points) {
        const petal::Vec2 converted = director().convertToDesign(view);
        EXPECT_FLOAT_EQ(converted.x, design.x);
        EXPECT_FLOAT_EQ(converted.y, design.y);
    }
}

TEST_F(LaunchTest, OneApplicationLaunchesOnce) {
    GameApplication app;
    EXPECT_EQ(petal::Application::shared(), &app);
    ASSERT_TRUE(app.run());
    // Emptied after the good launch, so the check at the end covers just the two refused runs.
    host_.clearCalls();
    EXPECT_FALSE(app.run());
    {
        // The inner scope destroys the second application before the last checks, which therefore
        // also show that its end leaves the splash screen running.
        GameApplication second;
        EXPECT_EQ(petal::Application::shared(), &app);
        EXPECT_FALSE(second.run());
    }
    EXPECT_TRUE(host_.calls().empty());
    EXPECT_NE(runningLayer<SplashActivity>(), nullptr);
}

}  // namespace
}  // namespace game::test
