// Menus and menu items: when an item fires, when a menu takes a touch, item images and layout.
// Touches go in as view pixels of a 1080 x 1920 frame showing the 768 x 1024 design area.
#include <gtest/gtest.h>

#include "core/runtime_fixture.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

// Returns a plain node with only a size, enough to stand as an item's image without a texture. It
// has no parent yet, so it must be added to something or retained before the frame ends, or the
// autorelease pool frees it.
Node* box(float width, float height) {
    Node* node = Node::create();
    node->setContentSize({width, height});
    return node;
}

// The background layer records what the menu lets through, so an empty log_ after a touch shows
// that the touch was swallowed. The raw node pointers own nothing; the running scene's tree keeps
// those nodes alive.
class MenuTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // The view sizes come before any node is made, because layers and scenes take the window
        // size when created and the menu is placed at the window centre.
        director().view().setFrameSize({1080.0f, 1920.0f});
        director().view().setDesignResolutionSize({768.0f, 1024.0f}, ResolutionPolicy::ExactFit);
        background_ = RecordingLayer::create(&log_, "behind");
        background_->setTouchEnabled(true);
        scene_ = runSceneWith(background_);
        item_ = MenuItemSprite::create(box(100.0f, 50.0f), box(100.0f, 50.0f), nullptr,
                                       [this](Ref* sender) {
                                           ++fired_;
                                           sender_ = sender;
                                       });
        menu_ = Menu::createWithItem(item_);  // at the window centre, item centred on it
        scene_->addChild(menu_);
    }

    // One finger event at a design point.
    void at(TouchPhase phase, Vec2 designPoint) { touch(phase, viewOf(designPoint)); }

    // The 100 x 50 item centred on (384, 512) spans x 334 to 434 and y 487 to 537.
    static constexpr Vec2 kOn{384.0f, 512.0f};
    // One unit inside the item's right and top sides, so an error in the view-to-design scaling of
    // more than a unit shows up as a miss.
    static constexpr Vec2 kOnEdge{433.0f, 536.0f};
    // 63 units above the item's top side, but still over the background layer.
    static constexpr Vec2 kOff{384.0f, 600.0f};

    EventLog log_;
    RecordingLayer* background_ = nullptr;
    Scene* scene_ = nullptr;
    Menu* menu_ = nullptr;
    MenuItemSprite* item_ = nullptr;
    int fired_ = 0;
    // The last sender handed to the handler. It is only compared as a pointer.
    Ref* sender_ = nullptr;
};

// One touch event and the item's selected state expected once the frame that delivers it has run.
struct Step {
    TouchPhase phase;
    Vec2 where;
    bool selectedAfter;
};

struct FireCase {
    const char* what;
    std::vector<Step> steps;
    int fired;
};

// Each row plays one whole touch against the same menu, so a touch left open by one row would
// spoil the next. The row that lifts off without a move shows that the lift's own position
// decides, not the last move. In the row that lands off the item, the menu never claims the touch,
// so lifting over the item does nothing.
TEST_F(MenuTest, ItemFiresOnlyWhenTheTouchEndsOnIt) {
    using P = TouchPhase;
    const Vec2 on = kOn, edge = kOnEdge, off = kOff;
    const FireCase cases[] = {
        {"tap on the item", {{P::Began, on, true}, {P::Ended, on, false}}, 1},
        {"tap on the item's edge", {{P::Began, edge, true}, {P::Ended, edge, false}}, 1},
        {"lands on, lifts off", {{P::Began, on, true}, {P::Ended, off, false}}, 0},
        {"lands on, moves on, lifts off without a move",
         {{P::Began, on, true}, {P::Moved, edge, true}, {P::Ended, off, false}},
         0},
        {"slides off and back on",
         {{P::Began, on, true},
          {P::Moved, off, false},
          {P::Moved, edge, true},
          {P::Ended, edge, false}},
         1},
        {"slides off and lifts there",
         {{P::Began, on, true}, {P::Moved, off, false}, {P::Ended, off, false}},
         0},
        {"cancelled on the item", {{P::Began, on, true}, {P::Cancelled, on, false}}, 0},
        {"lands off, lifts on", {{P::Began, off, false}, {P::Ended, on, false}}, 0},
    };
    for (const FireCase& c : cases) {
        SCOPED_TRACE(c.what);
        fired_ = 0;
        for (const Step& step : c.steps) {
            at(step.phase, step.where);
            // Checked after each event and not just at the end, so a highlight that lags behind
            // the finger is caught even when the fire count comes out right.
            EXPECT_EQ(item_->isSelected(), step.selectedAfter);
        }
        EXPECT_EQ(fired_, c.fired);
        // Both a lift and a cancel must end the tracking.
        EXPECT_FALSE(menu_->isTracking());
    }
    EXPECT_EQ(sender_, item_);
}

// Every row touches the design point (384, 512), the menu's origin, after `arrange` has altered
// the menu, the item or the node holding the menu. A taken touch fires the item once and leaves
// the log empty; a refused one fires nothing and reaches the layer behind.
TEST_F(MenuTest, MenuTakesAndSwallowsOnlyWhenAnEnabledVisibleItemIsHitAndNotPassed) {
    struct TakeCase {
        const char* what;
        std::function<void(Menu*, MenuItem*, Node* holder)> arrange;
        bool taken;
    };
    const TakeCase cases[] = {
        {"plain", [](Menu*, MenuItem*, Node*) {}, true},
        {"menu invisible", [](Menu* m, MenuItem*, Node*) { m->setVisible(false); }, false},
        {"menu disabled", [](Menu* m, MenuItem*, Node*) { m->setEnabled(false); }, false},
        {"ancestor invisible", [](Menu*, MenuItem*, Node* h) { h->setVisible(false); }, false},
        {"item disabled", [](Menu*, MenuItem* i, Node*) { i->setEnabled(false); }, false},
        {"item invisible", [](Menu*, MenuItem* i, Node*) { i->setVisible(false); }, false},
        {"item scaled to 0", [](Menu*, MenuItem* i, Node*) { i->setScale(0.0f); }, false},
        {"item moved away",
         [](Menu*, MenuItem* i, Node*) {
             // The item now spans x 250 to 350 around the menu's origin, so the touch at 0 misses
             // it.
             i->setPosition({300.0f, 0.0f});
         },
         false},
        {"item mirrored and doubled",
         [](Menu*, MenuItem* i, Node*) {
             // Scale -2 makes the 100 wide item 200 wide and flips it. A hit test that took the
             // negative width as it stands would miss a point that is inside.
             i->setScaleX(-2.0f);
             i->setPosition({-90.0f, 0.0f});  // spans x -190 .. 10 around the origin
         },
         true},
        {"item turned a quarter", [](Menu*, MenuItem* i, Node*) { i->setRotation(90.0f); }, true},
        {"the pass test passes the spot",
         [](Menu* m, MenuItem*, Node*) {
             // True means the menu leaves the touch alone. The touch has world y 512, inside 500
             // to 520, so it is passed on although it hits the item.
             m->setPassTest([](Vec2 world) { return world.y > 500.0f && world.y < 520.0f; });
         },
         false},
        {"the pass test passes another spot",
         [](Menu* m, MenuItem*, Node*) {
             // 512 is not above 520, so the test returns false and the menu takes the touch, even
             // though the item's upper part reaches into the passed area.
             m->setPassTest([](Vec2 world) { return world.y > 520.0f; });
         },
         true},
    };
    for (const TakeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh director per row keeps one row's changes out of the next. From here on the row
        // uses only the nodes it builds itself, not menu_ or item_ from SetUp.
        director().reset();
        director().view().setFrameSize({1080.0f, 1920.0f});
        director().view().setDesignResolutionSize({768.0f, 1024.0f}, ResolutionPolicy::ExactFit);
        log_.clear();
        fired_ = 0;
        RecordingLayer* behind = RecordingLayer::create(&log_, "behind");
        behind->setTouchEnabled(true);
        Scene* scene = runSceneWith(behind);
        Node* holder = Node::create();
        MenuItem* item = MenuItem::create([this](Ref*) { ++fired_; });
        item->setContentSize({100.0f, 50.0f});
        Menu* menu = Menu::createWithItem(item);
        holder->addChild(menu);
        scene->addChild(holder);
        // Runs after the whole tree is in the running scene, so the changes must take effect on a
        // live menu.
        c.arrange(menu, item, holder);
        touch(TouchPhase::Began, viewOf({384.0f, 512.0f}));
        touch(TouchPhase::Ended, viewOf({384.0f, 512.0f}));
        EXPECT_EQ(fired_, c.taken ? 1 : 0);
        EXPECT_EQ(log_.empty(), c.taken) << "the touch went on to the layer behind";
    }
}

// The first tap lands on the item: the menu is asked first and swallows it, so "eager" hears
// nothing. The second misses the item, so the menu declines and "eager" gets both events. It
// swallows too, which is why "behind" is missing from the log.
TEST_F(MenuTest, MenuPriorityComesBeforeOtherDelegates) {
    RecordingLayer* eager = RecordingLayer::createOneByOne(&log_, "eager", -127, true);
    scene_->addChild(eager);  // registered after the menu, with a priority just above
    at(TouchPhase::Began, kOn);
    at(TouchPhase::Ended, kOn);
    EXPECT_EQ(fired_, 1);
    EXPECT_TRUE(log_.empty());
    at(TouchPhase::Began, kOff);
    at(TouchPhase::Ended, kOff);
    EXPECT_EQ(log_, (EventLog{"eager:began1", "eager:ended1"}));
}

TEST_F(MenuTest, MenuOpenedLaterOverTheSameSpotTakesTheTouch) {
    int popupFired = 0;
    MenuItem* cover = MenuItem::create([&popupFired](Ref*) { ++popupFired; });
    // Covers the whole window, so the tap at kOn hits both this item and item_, and only the order
    // of the two menus decides.
    cover->setContentSize({768.0f, 1024.0f});
    Node* popup = Layer::create();
    popup->addChild(Menu::createWithItem(cover));
    scene_->addChild(popup, 500);
    at(TouchPhase::Began, kOn);
    at(TouchPhase::Ended, kOn);
    EXPECT_EQ(popupFired, 1);
    EXPECT_EQ(fired_, 0);
    // With the popup gone, the same tap must reach the first menu again, so no stale registration
    // may swallow it.
    popup->removeFromParent();
    at(TouchPhase::Began, kOn);
    at(TouchPhase::Ended, kOn);
    EXPECT_EQ(fired_, 1);
}

TEST_F(MenuTest, TopmostOfOverlappingItemsIsHit) {
    int lowerFired = 0;
    MenuItem* lower = MenuItem::create([&lowerFired](Ref*) { ++lowerFired; });
    lower->setContentSize({100.0f, 50.0f});
    // Same size and position as item_, so z-order alone separates the two.
    menu_->addChild(lower, -1);  // drawn below item_
    at(TouchPhase::Began, kOn);
    at(TouchPhase::Ended, kOn);
    EXPECT_EQ(fired_, 1);
    EXPECT_EQ(lowerFired, 0);
    // A disabled item does not block the spot: the search goes on to the item below it.
    item_->setEnabled(false);
    at(TouchPhase::Began, kOn);
    at(TouchPhase::Ended, kOn);
    EXPECT_EQ(lowerFired, 1);
}

// The item's own handler takes away the menu that holds it, then the scene, while the touch is
// still being delivered. The menu and item must outlive the call. The handler captures nothing and
// leaves the sender alone after the removal, so it depends on neither.
TEST_F(MenuTest, HandlerMayRemoveItsMenuAndReplaceTheScene) {
    bool sceneGone = false;
    Scene* old = Watched<Scene>::create(&sceneGone);
    director().replaceScene(old);
    director().mainLoopStep();
    MenuItem* item = MenuItem::create([](Ref* sender) {
        static_cast<Node*>(sender)->parent()->removeFromParent();
        Director::shared().replaceScene(Scene::create());
    });
    item->setContentSize({100.0f, 50.0f});
    old->addChild(Menu::createWithItem(item));
    at(TouchPhase::Began, kOn);
    at(TouchPhase::Ended, kOn);
    // No further frame runs before this check, so the step that delivered the lift must also have
    // let go of the old scene.
    EXPECT_TRUE(sceneGone);
    EXPECT_NE(director().runningScene(), old);
}

TEST_F(MenuTest, MenuLeavingTheTreeMidTouchForgetsIt) {
    at(TouchPhase::Began, kOn);
    ASSERT_TRUE(menu_->isTracking());
    // The scene holds the menu's only lasting reference, so without this one the removal would
    // destroy the menu. It is given back once the scene holds the menu again.
    menu_->retain();
    menu_->removeFromParent(false);
    EXPECT_FALSE(menu_->isTracking());
    EXPECT_FALSE(item_->isSelected());
    scene_->addChild(menu_);
    menu_->release();
    // The lift belongs to the touch that began before the removal. The menu has forgotten that
    // touch, so nothing fires although the finger is over the item.
    at(TouchPhase::Ended, kOn);
    EXPECT_EQ(fired_, 0);
    at(TouchPhase::Began, kOn);  // takes new touches again
    at(TouchPhase::Ended, kOn);
    EXPECT_EQ(fired_, 1);
}

// All three images are children of the item, and just one is visible at a time. Taking away the
// disabled image while the item is disabled brings the normal one back, so the item does not
// vanish.
TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState) {
    Node* normal = box(80.0f, 40.0f);
    Node* selected = box(80.0f, 40.0f);
    Node* disabled = box(80.0f, 40.0f);
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled, {});
    ASSERT_NE(item, nullptr);
    const auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), selected->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(item->contentSize(), (Size{80.0f, 40.0f}));
    EXPECT_EQ(normal->parent(), item);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->selected();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    item->unselected();
    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    item->setDisabledImage(nullptr);
    // The detached image can still be read because no frame has run since it was made, so the pool
    // still holds it.
    EXPECT_EQ(disabled->parent(), nullptr);
    EXPECT_TRUE(normal->isVisible());
}

// A dimmed button shows dimmed whatever image is up, also one given after the dimming.
TEST_F(MenuTest, SpriteItemOpacityAndTintReachEveryImage) {
    Node* normal = box(80.0f, 40.0f);
    Node* selected = box(80.0f, 40.0f);
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, nullptr, {});
    ASSERT_NE(item, nullptr);
    item->setOpacity(100);
    item->setColor({255, 0, 0});
    Node* later = box(80.0f, 40.0f);
    // Given after the dimming and the tint, so the item must apply its stored values to a new
    // image and not just pass on changes.
    item->setDisabledImage(later);
    for (const Node* image : {normal, selected, later}) {
        EXPECT_EQ(image->opacity(), 100);
        EXPECT_EQ(image->color(), (Color3B{255, 0, 0}));
    }
    item->setOpacity(255);
    EXPECT_EQ(normal->opacity(), 255);
    EXPECT_EQ(later->opacity(), 255);
}

// Swapping the normal image during a press must not disturb what is on screen: the selected image
// stays until the lift, and the item then shows the new image and has its size.
TEST_F(MenuTest, NewNormalImageWhilePressedShowsOnlyAfterRelease) {
    // SetUp's nodes lose their pool reference when the touch runs a frame, leaving the item as the
    // old image's owner. This reference keeps it readable after the swap.
    const RefPtr<Node> oldNormal(item_->normalImage());
    Node* selected = item_->selectedImage();
    at(TouchPhase::Began, kOn);
    Node* fresh = box(120.0f, 60.0f);
    EXPECT_TRUE(item_->setNormalImage(fresh));
    EXPECT_EQ(oldNormal->parent(), nullptr);
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(fresh->isVisible());
    at(TouchPhase::Ended, kOn);
    EXPECT_EQ(fired_, 1);
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_FALSE(selected->isVisible());
    EXPECT_EQ(item_->contentSize(), (Size{120.0f, 60.0f}));
}

// Calls activate() directly, without a touch, so the member function handler is tested alone.
// lastTag goes back to 0 before the second call, so a handler run while the item is disabled would
// show as 1003.
TEST_F(MenuTest, TypedHandlerReceivesTheSenderAndItsTag) {
    struct Screen : Layer {
        int lastTag = 0;
        void onButton(Ref* sender) { lastTag = static_cast<Node*>(sender)->tag(); }
    };
    Screen* screen = createNode<Screen>();
    scene_->addChild(screen);
    MenuItemSprite* typed =
        MenuItemSprite::createWithTarget(box(10.0f, 10.0f), nullptr, screen, &Screen::onButton);
    typed->setTag(1003);
    typed->activate();
    EXPECT_EQ(screen->lastTag, 1003);
    screen->lastTag = 0;
    typed->setEnabled(false);
    typed->activate();
    EXPECT_EQ(screen->lastTag, 0);
}

// Items are laid out by scaled width around the menu's origin. The 250 wide row starts at -125, so
// a's centre is -125 + 50 = -75. The next item starts at -15 and is 50 x 2 = 100 wide, centre 35.
// The last starts at 95, centre 110. The null entry is skipped and leaves no gap.
TEST_F(MenuTest, AlignItemsHorizontallyMakesACentredRow) {
    MenuItem* a = MenuItem::create();
    a->setContentSize({100.0f, 20.0f});
    MenuItem* b = MenuItem::create();
    b->setContentSize({50.0f, 20.0f});
    b->setScaleX(2.0f);
    MenuItem* c = MenuItem::create();
    c->setContentSize({30.0f, 20.0f});
    Menu* row = Menu::createWithItems({a, nullptr, b, c});
    EXPECT_EQ(row->childCount(), 3u);
    row->alignItemsHorizontally(10.0f);  // 100 + 10 + 100 + 10 + 30 = 250 wide
    EXPECT_EQ(a->position(), (Vec2{-75.0f, 0.0f}));
    EXPECT_EQ(b->position(), (Vec2{35.0f, 0.0f}));
    EXPECT_EQ(c->position(), (Vec2{110.0f, 0.0f}));
}

// Five bad calls must leave five log lines. A node that already has a parent, or one offered for
// two images at once, is refused because a node can have only one parent.
TEST_F(MenuTest, BadItemArgumentsAreRefused) {
    LogCapture log;
    Node* parented = box(1.0f, 1.0f);
    scene_->addChild(parented);
    Node* shared = box(1.0f, 1.0f);
    EXPECT_EQ(MenuItemSprite::create(nullptr, nullptr, nullptr, {}), nullptr);
    EXPECT_EQ(MenuItemSprite::create(parented, nullptr, nullptr, {}), nullptr);
    EXPECT_EQ(MenuItemSprite::create(shared, shared, nullptr, {}), nullptr);
    EXPECT_EQ(MenuItemImage::create("", "", {}), nullptr);
    EXPECT_FALSE(item_->setNormalImage(nullptr));
    EXPECT_EQ(log.count("petal.menu"), 5u);
}

}  // namespace
}  // namespace petal::test
