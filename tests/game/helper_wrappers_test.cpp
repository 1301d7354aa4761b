/*
 * Checks the Zuk helper functions by calling them on a running scene that holds one CountingLayer,
 * with the audio recorded and the clock fixed at 60 frames a second. Calls change nodes, queue
 * touches or start timers and actions; running frames then lets them take effect, and the tests
 * compare node properties, the layer's records, audio records and log lines. The navigation tests
 * at the end rely on the screen list that the base fixture installs before each test.
 */
#include "app/ScreenList.h"
#include "game/game_test_support.h"
#include "helpers/ZukButton.h"
#include "helpers/ZukButtonImage.h"
#include "helpers/ZukImage.h"
#include "helpers/ZukNavigation.h"
#include "helpers/ZukPulse.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTimer.h"
#include "petal/layer.h"
#include "petal/menu.h"
#include "petal/sprite.h"

namespace game::test {
namespace {

// A screen-like layer that counts taps and timer calls.
class CountingLayer : public petal::Layer {
  public:
    static CountingLayer* create() { return petal::createNode<CountingLayer>(); }
    void tapped(petal::Ref* sender) { senders.push_back(sender); }
    void timedOut(float /*elapsed*/) {
        timerFrames.push_back(petal::Director::shared().frameCount());
    }

    // Senders in the order the handler ran. They are compared as addresses only, which is enough
    // to tell which item fired and how often.
    std::vector<petal::Ref*> senders;
    // The director's frame number at each firing, so a test can check both when and how many times
    // a timer ran.
    std::vector<uint64_t> timerFrames;
};

class HelperWrappersTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        writeAssetPicture("Button.png", 100, 60);
        writeAssetPicture("Button_pressed.png", 110, 66);
        writeAssetPicture("Button_other.png", 40, 30);
        // viewPointFor converts from a 768 x 1024 design, so the view must use that same size or
        // queued touches land elsewhere. ExactFit scales each axis on its own: on the 1080 x 1920
        // frame, design x 384 becomes pixel 540 and comes back as 384.
        director().view().setDesignResolutionSize({768.0f, 1024.0f},
                                                  petal::ResolutionPolicy::ExactFit);
        scene_ = petal::Scene::create();
        layer_ = CountingLayer::create();
        scene_->addChild(layer_);
        ASSERT_TRUE(director().runWithScene(scene_));
    }

    // Makes a fresh item on each call, with its handler bound to layer_ but without a parent, so a
    // test decides whether a menu takes it.
    petal::MenuItemImage* button() {
        return ZukButtonImage::imageAdd("Button.png", "Button_pressed.png", layer_,
                                        &CountingLayer::tapped);
    }

    petal::Scene* scene_ = nullptr;
    CountingLayer* layer_ = nullptr;
};

TEST_F(HelperWrappersTest, AButtonIsAMenuOfItsOwnThatFiresItsHandler) {
    petal::MenuItemImage* item = button();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->parent(), nullptr) << "not in any menu yet";
    ZukButtonImage::applyScale(item, 1.5f);
    petal::Menu* menu = ZukButton::btnAdd(item, layer_, 200.0f, 300.0f);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->parent(), layer_);
    EXPECT_EQ(menu->zOrder(), 0);
    EXPECT_EQ(menu->position(), (petal::Vec2{200.0f, 300.0f}));
    EXPECT_EQ(item->parent(), menu);
    EXPECT_EQ(item->scale(), 1.5f);

    // At scale 1.5 the 100-wide item spans 125 to 275 around x 200, so a touch at 270 hits.
    // Unscaled it would end at 250 and the tap would miss, which shows that the scale also counts
    // for hit testing.
    touch({200.0f + 70.0f, 300.0f}, {200.0f + 70.0f, 300.0f});  // inside 150 x 90 only when scaled
    EXPECT_EQ(layer_->senders, std::vector<petal::Ref*>{item});
}

TEST_F(HelperWrappersTest, TwoItemsGiveAMenuOfTheFirstOnly) {
    petal::MenuItemImage* first = button();
    // No menu takes this item, so the test holds its own reference to be able to ask for its
    // parent afterwards.
    petal::RefPtr<petal::MenuItemImage> second(button());
    petal::Menu* menu = ZukButton::btnAdd(first, layer_, 384.0f, 512.0f, second.get());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->children().size(), 1u);
    EXPECT_EQ(menu->children()[0], first);
    EXPECT_EQ(second->parent(), nullptr);
}

TEST_F(HelperWrappersTest, ANewNormalImageOnAPressedButtonShowsAfterRelease) {
    petal::MenuItemImage* item = button();
    ZukButton::btnAdd(item, layer_, 384.0f, 512.0f);
    // Only the landing is queued, and one frame runs, so the item stays pressed while its picture
    // is changed. The touch helper would not do here: it also lifts the finger within the same
    // frame.
    director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor({384.0f, 512.0f}));
    director().mainLoopStep();
    ASSERT_TRUE(item->isSelected());

    ZukButtonImage::changeNormalImage(item, "Button_other.png");
    EXPECT_TRUE(item->selectedImage()->isVisible());
    EXPECT_FALSE(item->normalImage()->isVisible());
    // The item takes its size from the new 40 x 30 normal image at once, although the pressed
    // image is still the one on show.
    EXPECT_EQ(item->contentSize(), (petal::Size{40.0f, 30.0f}));

    // The finger lifts where it landed, at the item's centre, which is still inside the smaller
    // size; so the release counts as a tap.
    director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor({384.0f, 512.0f}));
    director().mainLoopStep();
    EXPECT_TRUE(item->normalImage()->isVisible());
    EXPECT_FALSE(item->selectedImage()->isVisible());
    EXPECT_EQ(layer_->senders.size(), 1u);
}

TEST_F(HelperWrappersTest, PicturesArePlacedOrLeftFree) {
    petal::Sprite* placed = ZukImage::imageAdd(layer_, "Button.png", 10.0f, 20.0f);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->parent(), layer_);
    EXPECT_EQ(placed->position(), (petal::Vec2{10.0f, 20.0f}));
    EXPECT_EQ(placed->contentSize(), (petal::Size{100.0f, 60.0f}));

    // Without a layer the sprite gets no parent to keep it, so the test holds the reference.
    petal::RefPtr<petal::Sprite> loose(ZukImage::imageAdd("Button.png"));
    ASSERT_TRUE(loose);
    EXPECT_EQ(loose->parent(), nullptr);
    ZukImage::applyPosition(loose.get(), 5.0f, 6.0f);
    ZukImage::applyScaleX(loose.get(), 2.0f);
    ZukImage::applyScaleY(loose.get(), 0.5f);
    EXPECT_EQ(loose->position(), (petal::Vec2{5.0f, 6.0f}));
    EXPECT_EQ(loose->scaleX(), 2.0f);
    EXPECT_EQ(loose->scaleY(), 0.5f);

    // Refusals log and leave things as they were.
    EXPECT_EQ(ZukImage::imageAdd(nullptr, "Button.png", 0.0f, 0.0f), nullptr);
    EXPECT_EQ(ZukButton::btnAdd(nullptr, layer_, 0.0f, 0.0f), nullptr);
    ZukImage::applyPosition(nullptr, 1.0f, 1.0f);
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "ZukImage", {"applyPosition"}));
    // Only the first sprite was added to the layer; neither the free one nor the refused calls
    // left a child behind.
    EXPECT_EQ(layer_->children().size(), 1u);
}

TEST_F(HelperWrappersTest, SoundCallsReachTheAudioEngine) {
    ZukSound::playEffect("Button.ogg");
    ZukSound::applyMusicVolume(0.0f);
    ZukSound::applyEffectsVolume(10.0f);
    ZukSound::stopAllEffects();
    const std::vector<std::string> expected = {"playEffect Button.ogg", "setMusicVolume 0",
                                               "setEffectsVolume 10", "stopAllEffects"};
    EXPECT_EQ(describe(audio_.records()), expected);
}

TEST_F(HelperWrappersTest, AOneShotTimerFiresOnceAfterItsDelay) {
    ZukTimer::ZukScheduleOnce(layer_, &CountingLayer::timedOut, 0.5f);
    runFor(2.0);
    // Half a second is 30 frames at 1/60 s, counted from the director reset in set-up. Running on
    // to frame 120 would expose a timer that repeats, since it would leave more than one entry.
    EXPECT_EQ(layer_->timerFrames, std::vector<uint64_t>{30});
}

// Out to the second scale and back to the first, linearly, one action for ever: both axes alike,
// or each its own.
TEST_F(HelperWrappersTest, APulseGoesOutAndBackLinearlyForEverAsOneAction) {
    petal::Sprite* uniform = ZukImage::imageAdd(layer_, "Button.png", 0.0f, 0.0f);
    petal::Sprite* axes = ZukImage::imageAdd(layer_, "Button.png", 0.0f, 0.0f);
    ASSERT_NE(ZukPulse(uniform, 1.0f, 2.0f, 0.5f), nullptr);
    ASSERT_NE(ZukPulseXY(axes, {1.0f, 1.0f}, {3.0f, 0.5f}, 0.5f), nullptr);
    EXPECT_EQ(uniform->numberOfRunningActions(), 1u);
    struct Moment {
        double at;
        float uniform;
        petal::Vec2 axes;
    };
    // Times are seconds from the start of the pulse, in rising order. A full cycle takes 1 s, half
    // out and half back, so 30.5 s falls on the outer scale again, after thirty whole cycles.
    const Moment moments[] = {
        {0.25, 1.5f, {2.0f, 0.75f}},  // half way out
        {0.5, 2.0f, {3.0f, 0.5f}},    // out
        {0.75, 1.5f, {2.0f, 0.75f}},  // half way back
        {1.0, 1.0f, {1.0f, 1.0f}},    // back
        {1.25, 1.5f, {2.0f, 0.75f}},  // and out again
        {30.5, 2.0f, {3.0f, 0.5f}},   // long after
    };
    double now = 0.0;
    for (const Moment& m : moments) {
        // Runs only the time since the previous row, for example 0.5 - 0.25 = 0.25 s, which is 15
        // frames.
        runFor(m.at - now);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_NEAR(uniform->scaleX(), m.uniform, 0.01f);
        EXPECT_NEAR(uniform->scaleY(), m.uniform, 0.01f);
        EXPECT_NEAR(axes->scaleX(), m.axes.x, 0.01f);
        EXPECT_NEAR(axes->scaleY(), m.axes.y, 0.01f);
    }
    uniform->stopAllActions();
    runFor(0.25);
    // The pulse was stopped at its outer scale of 2. Had it gone on, a quarter of a second later
    // it would be half way back, at 1.5.
    EXPECT_NEAR(uniform->scaleX(), 2.0f, 0.01f) << "stopping the node's actions ends the pulse";

    EXPECT_EQ(ZukPulse(nullptr, 1.0f, 2.0f, 0.5f), nullptr);
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "ZukPulse", {"ZukPulse"}));
}

TEST_F(HelperWrappersTest, PresentViewReplacesTheSceneAtTheNextStep) {
    // This reference keeps the old scene alive past the replacement. A count of 1 afterwards
    // therefore means that the test is its last holder.
    petal::RefPtr<petal::Scene> old(scene_);
    petal::Scene* next = petal::Scene::create();
    ZukNavigation::presentView(next);
    director().mainLoopStep();
    EXPECT_EQ(director().runningScene(), next);
    EXPECT_EQ(director().sceneCount(), 1u);
    EXPECT_EQ(old->referenceCount(), 1) << "the director let go of the old scene";
    EXPECT_FALSE(old->isRunning());
}

TEST_F(HelperWrappersTest, EveryListedScreenIsPresentedByItsName) {
    for (const ScreenEntry& entry : gameScreens()) {
        // Entries of other kinds, such as pop-ups, have no scene to present and are passed over.
        if (entry.kind != ScreenKind::Screen) {
            continue;
        }
        SCOPED_TRACE(entry.name);
        ZukNavigation::presentScreenNamed(entry.name);
        director().mainLoopStep();
        // Compares addresses, so the layer on show must lead back to this very entry of the list
        // and not just to one with an equal name.
        EXPECT_EQ(screenEntryOf(runningLayer<petal::Node>()), &entry);
        // Stays at 1 however many screens the loop has shown, because each one replaces the scene
        // before it instead of being stacked on top.
        EXPECT_EQ(director().sceneCount(), 1u);
    }
}

TEST_F(HelperWrappersTest, ANameNoScreenAnswersToLeavesTheSceneRunning) {
    struct Case {
        const char* name;
        bool withList;
    };
    // A pop-up has no scene of its own; without the list installed no name is known.
    for (const Case c :
         {Case{"NoSuchScreen", true}, Case{"LanguageSelection", true}, Case{"HomeScreen", false}}) {
        SCOPED_TRACE(c.name);
        ZukNavigation::setSceneMaker(c.withList ? &makeListedScreenScene : nullptr);
        ZukNavigation::presentScreenNamed(c.name);
        director().mainLoopStep();
        EXPECT_EQ(director().runningScene(), scene_);
        // The log is not cleared between cases, so the name inside the message is what ties the
        // entry to this case.
        EXPECT_TRUE(log_.has(petal::LogLevel::Error, "ZukNavigation",
                             {std::string("no screen called \"") + c.name + "\""}));
    }
}

}  // namespace
}  // namespace game::test
