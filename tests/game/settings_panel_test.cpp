// The home screen's settings panel through the real director and input: how it is built, the gear
// opening and closing (twice within a second), the sound switch with background and foreground,
// and the share: its locks and timers, and on real GL the photograph's pixels and file format.
#include <algorithm>
#include <string>

#include "app/GameApplication.h"
#include "game/photograph_check.h"
#include "game/screen_test_support.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/renderer.h"
#include "render/gl_fixture.h"
#include "screens/GameCompliteScreen.h"
#include "screens/HomeScreen.h"

namespace game::test {
namespace {

constexpr petal::Vec2 kGear{90.0f, 120.0f};
// Where sound and share end up when the panel is open: the gear's x plus (100 + 15) x i.
constexpr petal::Vec2 kSoundOpen{205.0f, 120.0f};
constexpr petal::Vec2 kShareOpen{320.0f, 120.0f};
constexpr petal::Vec2 kRest{90.0f, -150.0f};  // inside the panel menu at (0, 270)

class SettingsPanelTest : public ScreenTest {
  protected:
    void startHome() {
        start(HomeScreen::scene());
        home_ = runningLayer<HomeScreen>();
        ASSERT_NE(home_, nullptr);
    }
    /// A home screen past its touch delay with the panel opened and slid out.
    void startWithPanelOpen() {
        startHome();
        runFor(5.1);
        tap(kGear);
        runFor(1.05);
        ASSERT_TRUE(home_->soundItem()->isEnabled());
        forgetCalls();
    }
    /// The audio records of one kind.
    std::vector<petal::AudioRecord> records(petal::AudioOperation operation) const {
        std::vector<petal::AudioRecord> found;
        for (const petal::AudioRecord& record : audio_.records()) {
            if (record.operation == operation) {
                found.push_back(record);
            }
        }
        return found;
    }
    /// Volume calls only, as texts.
    std::vector<std::string> volumeCalls() const {
        std::vector<std::string> texts = audioCalls();
        std::erase_if(texts, [](const std::string& t) { return !t.starts_with("set"); });
        return texts;
    }

    HomeScreen* home_ = nullptr;
};

TEST_F(SettingsPanelTest, StartsClosedWithTheGearOnTopOfTheDisabledItems) {
    is_Sound_on = 0;
    startHome();
    const petal::Menu* menu = home_->settingPanelMenu();
    EXPECT_EQ(menu->parent(), home_);
    EXPECT_EQ(menu->zOrder(), 5);
    EXPECT_EQ(menu->position(), (petal::Vec2{0.0f, 270.0f}));
    ASSERT_EQ(menu->childCount(), 5u);
    EXPECT_EQ(menu->children()[2], home_->gearItem());  // added last of the three: drawn on top

    struct Item {
        const petal::Node* item;
        int tag;
        const char* picture;
        bool enabled;
    };
    const Item items[] = {
        {home_->gearItem(), 1000, "Setting_setting.png", true},
        {home_->soundItem(), 1002, "Setting_sound-off.png", false},
        {home_->shareItem(), 1003, "Setting_share.png", false},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.tag);
        const auto* item = dynamic_cast<const petal::MenuItemSprite*>(i.item);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->tag(), i.tag);
        EXPECT_EQ(item->position(), kRest);
        EXPECT_EQ(item->scaleX(), 1.0f);
        EXPECT_FLOAT_EQ(item->scaleY(), 0.8f);
        EXPECT_TRUE(shows(item->normalImage(), i.picture));
        EXPECT_TRUE(shows(item->selectedImage(), i.picture));
        EXPECT_EQ(item->isEnabled(), i.enabled);
    }
    for (const int tag : {1004, 10005}) {
        const petal::Node* placeholder = menu->childByTag(tag);
        ASSERT_NE(placeholder, nullptr) << tag;
        EXPECT_EQ(placeholder->position(), (petal::Vec2{10000000.0f, 10000000.0f}));
    }
    EXPECT_FALSE(home_->isSettingPanelOpen());
}

TEST_F(SettingsPanelTest, GearSlidesTheItemsOutAndEnablesThemAfterASecond) {
    startHome();
    tap(kGear);  // the gear works before the layer's own touch delay is over
    EXPECT_TRUE(home_->isSettingPanelOpen());
    EXPECT_EQ(audioCalls().back(), "playEffect Button.ogg");
    EXPECT_EQ(is_Sound_on, 1);  // the sound item under the gear was not hit

    runFor(0.7);  // back-out easing overshoots on the way
    EXPECT_GT(home_->soundItem()->position().x, 205.0f);
    EXPECT_FALSE(home_->soundItem()->isEnabled());
    runFor(0.25);
    EXPECT_FALSE(home_->shareItem()->isEnabled());
    runFor(0.1);
    EXPECT_EQ(home_->soundItem()->position(), (petal::Vec2{205.0f, -150.0f}));
    EXPECT_EQ(home_->shareItem()->position(), (petal::Vec2{320.0f, -150.0f}));
    EXPECT_EQ(home_->gearItem()->position(), kRest);
    EXPECT_TRUE(home_->soundItem()->isEnabled());
    EXPECT_TRUE(home_->shareItem()->isEnabled());
}

TEST_F(SettingsPanelTest, GearTwiceWithinASecondGlidesTheItemsBackAndKeepsThemDisabled) {
    startHome();
    runFor(5.1);
    forgetCalls();
    tap(kGear);
    runFor(0.5);
    const petal::Vec2 turnedAt = home_->soundItem()->position();
    tap(kGear);
    EXPECT_FALSE(home_->isSettingPanelOpen());

    // The second click stops the first before it starts.
    const std::vector<petal::AudioRecord> plays = records(petal::AudioOperation::PlayEffect);
    const std::vector<petal::AudioRecord> stops = records(petal::AudioOperation::StopEffect);
    ASSERT_EQ(plays.size(), 2u);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].id, plays[0].id);
    EXPECT_LT(stops[0].time, plays[1].time + 1e-9);

    // A plain move of one second back under the gear.
    runFor(0.5 - 1.0 / 60.0);
    const float halfway = (turnedAt.x + kRest.x) / 2.0f;
    EXPECT_NEAR(home_->soundItem()->position().x, halfway, 3.0f);
    runFor(0.55);
    EXPECT_EQ(home_->soundItem()->position(), kRest);
    EXPECT_EQ(home_->shareItem()->position(), kRest);
    runFor(2.0);  // long past the second the opening had scheduled
    EXPECT_FALSE(home_->soundItem()->isEnabled());
    EXPECT_FALSE(home_->shareItem()->isEnabled());

    // A tap where they lie reaches the gear only: it opens the panel again.
    tap(kGear);
    EXPECT_TRUE(home_->isSettingPanelOpen());
    EXPECT_EQ(is_Sound_on, 1);
}

TEST_F(SettingsPanelTest, SoundSwitchSetsTheVolumesAndBackgroundFollowsIt) {
    GameApplication app;
    startWithPanelOpen();

    tap(kSoundOpen);
    // The gear's click is stopped, then the new click plays at the old volume, then the switch.
    const std::vector<std::string> off = {"stopEffect", "playEffect Button.ogg", "setMusicVolume 0",
                                          "setEffectsVolume 0"};
    EXPECT_EQ(audioCalls(), off);
    EXPECT_EQ(is_Sound_on, 0);
    EXPECT_TRUE(shows(home_->soundItem()->normalImage(), "Setting_sound-off.png"));
    EXPECT_TRUE(shows(home_->soundItem()->selectedImage(), "Setting_sound-off.png"));

    audio_.clearRecords();
    app.applicationDidEnterBackground();
    app.applicationWillEnterForeground();
    EXPECT_TRUE(volumeCalls().empty()) << "switched off, the volumes stay at 0";

    director().mainLoopStep();
    tap(kSoundOpen);
    const std::vector<std::string> on = {"setMusicVolume 10", "setEffectsVolume 10"};
    EXPECT_EQ(volumeCalls(), on);
    EXPECT_EQ(is_Sound_on, 1);
    EXPECT_TRUE(shows(home_->soundItem()->normalImage(), "Setting_sound-on.png"));
    EXPECT_EQ(records(petal::AudioOperation::StopEffect).size(), 1u);  // the last click

    audio_.clearRecords();
    app.applicationDidEnterBackground();
    const std::vector<std::string> silent = {"setMusicVolume 0", "setEffectsVolume 0"};
    EXPECT_EQ(volumeCalls(), silent);
    audio_.clearRecords();
    app.applicationWillEnterForeground();
    EXPECT_EQ(volumeCalls(), on);
}

TEST_F(SettingsPanelTest, ShareLocksTheScreenForTwoSecondsAndShowsMoreAfterHalfOne) {
    startWithPanelOpen();
    tap(kShareOpen);
    EXPECT_EQ(hostCalls().front(), "hideMore");
    EXPECT_FALSE(home_->isTouchEnabled());
    const petal::MenuItemImage* locked[] = {home_->playItem(), home_->miniGameItem(),
                                            home_->languageItem(), home_->soundItem(),
                                            home_->shareItem()};
    for (const petal::MenuItemImage* item : locked) {
        EXPECT_FALSE(item->isEnabled());
        EXPECT_TRUE(item->isVisible());  // shown again after the photograph
    }
    EXPECT_TRUE(home_->gearItem()->isEnabled());
    EXPECT_TRUE(home_->gearItem()->isVisible());

    runFor(0.4);
    EXPECT_EQ(host_.countCalls("showMore"), 0u);
    runFor(0.15);
    EXPECT_EQ(host_.countCalls("showMore"), 1u);
    runFor(1.35);
    EXPECT_FALSE(home_->playItem()->isEnabled());
    EXPECT_FALSE(home_->shareItem()->isEnabled());
    runFor(0.15);
    EXPECT_TRUE(home_->isTouchEnabled());
    EXPECT_TRUE(home_->playItem()->isEnabled());
    EXPECT_TRUE(home_->miniGameItem()->isEnabled());
    EXPECT_TRUE(home_->languageItem()->isEnabled());
    EXPECT_TRUE(home_->soundItem()->isEnabled());
    EXPECT_TRUE(home_->shareItem()->isEnabled());
}

TEST_F(SettingsPanelTest, WithoutARendererNothingIsSavedOrShared) {
    // ctest runs every test in a process of its own; run together in one process, a GL test
    // before this one leaves its context and renderer current for good.
    if (petal::Renderer::current() != nullptr) {
        GTEST_SKIP() << "a renderer made by an earlier test in this process is current";
    }
    startWithPanelOpen();
    tap(kShareOpen);
    EXPECT_FALSE(petal::FileUtils::shared().exists(writable() + "/Image_Save.png"));
    EXPECT_EQ(host_.countCalls("SaveImageAndroidJNI"), 0u);
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "HomeScreen", {"nothing shared"}));
    EXPECT_FALSE(log_.has(petal::LogLevel::Info, "HomeScreen", {"Image Captured Successfully"}));
    EXPECT_EQ(effectPlays("Button.ogg"), 1);
}

// On real GL: the photograph shows the screen without the three buttons and the panel, keeps
// its alpha, is on disk before the share sheet is asked, and is what the game complete screen
// then shows.
TEST_F(SettingsPanelTest, SharedPictureShowsTheBackgroundWhereTheButtonsWere) {
    petal::test::SharedGl& gl = petal::test::SharedGl::get();
    ASSERT_TRUE(gl.context && gl.renderer) << "no headless GL context";
    ASSERT_TRUE(gl.context->makeCurrent());
    // The background's top ten rows are transparent; the lights do not reach the top six.
    petal::Image background = petal::Image::blank(768, 1024);
    background.fill(kBackgroundColor);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 768; ++x) {
            background.setPixel(x, y, {0, 0, 0, 0});
        }
    }
    ASSERT_TRUE(petal::savePngFile(background, assetRoot() + "/background-1.png"));

    const std::string saved = writable() + "/Image_Save.png";
    bool onDiskWhenShared = false;
    host_.setHandler("SaveImageAndroidJNI", [&](const petal::HostCall&) {
        onDiskWhenShared = petal::FileUtils::shared().exists(saved);
        return true;
    });
    startWithPanelOpen();
    tap(kShareOpen);

    EXPECT_TRUE(onDiskWhenShared);
    EXPECT_EQ(hostCalls().back(), "SaveImageAndroidJNI Image_Save.png");
    EXPECT_TRUE(log_.has(petal::LogLevel::Info, "HomeScreen", {"Image Captured Successfully"}));
    expectPhotograph(saved, 6,  // RGBA
                     {
                         {"play", {217, 527}, kBackgroundColor},
                         {"mini-game", {194, 366}, kBackgroundColor},
                         {"language", {275, 253}, kBackgroundColor},
                         {"gear", kGear, kBackgroundColor},
                         {"sound", kSoundOpen, kBackgroundColor},
                         {"share", kShareOpen, kBackgroundColor},
                         {"title", {384, 780}, kTitleColor},
                         {"hand", {700, 466}, kHandColor},
                         {"top edge", {10, 1022}, {0, 0, 0, 0}},
                     });
    // Everything shows again on the screen itself.
    EXPECT_TRUE(home_->playItem()->isVisible());
    EXPECT_TRUE(home_->soundItem()->isVisible());

    // The game complete screen shows this picture.
    ASSERT_TRUE(director().replaceScene(GameCompliteScreen::scene()));
    director().mainLoopStep();
    const GameCompliteScreen* complete = runningLayer<GameCompliteScreen>();
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->pictureSprite()->contentSize(), (petal::Size{768.0f, 1024.0f}));
}

}  // namespace
}  // namespace game::test
