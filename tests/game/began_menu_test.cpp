// The touch-began menu through the real director: items in a vertical scroll view inside the
// band, taps, swipes and scrolls starting on them, lifts outside the band, and a touch that
// lands on no item.
#include <string>
#include <vector>

#include "game/game_test_support.h"
#include "helpers/ZukBeganMenu2.h"
#include "petal/menu_item.h"
#include "petal/scroll_view.h"
#include "petal/touch.h"
#include "petal/view.h"

namespace game::test {
namespace {

// A list as the design screen has them: a 100 x 600 view at (30, 300) with 3100 of content,
// one item alone in its menu at (70, 360) of the content, so at (100, 360) in the window.
constexpr petal::Vec2 kItem{100.0f, 360.0f};

class BeganMenuTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        director().view().setDesignResolutionSize({768.0f, 1024.0f},
                                                  petal::ResolutionPolicy::ExactFit);
        writeAssetPicture("item.png", 58, 90);
        petal::Scene* scene = petal::Scene::create();
        list_ = petal::ScrollView::create({100.0f, 600.0f});
        list_->setContentSize({100.0f, 3100.0f});
        list_->setPosition({30.0f, 300.0f});
        list_->setDirection(petal::ScrollDirection::Vertical);
        scene->addChild(list_);
        item_ =
            petal::MenuItemImage::create("item.png", "item.png", [this](petal::Ref*) { ++fired_; });
        menu_ = ZukBeganMenu2::btnAdd(list_->container(), 70.0f, 60.0f, {item_});
        ASSERT_NE(menu_, nullptr);
        ASSERT_TRUE(director().runWithScene(scene));
        director().mainLoopStep();
    }

    petal::ScrollView* list_ = nullptr;
    petal::MenuItemImage* item_ = nullptr;
    ZukBeganMenu2* menu_ = nullptr;
    int fired_ = 0;
};

TEST_F(BeganMenuTest, ListensFirstWithoutSwallowing) {
    EXPECT_EQ(menu_->touchPriority(), 0);
    EXPECT_FALSE(menu_->swallowsTouches());
    EXPECT_EQ(menu_->position(), (petal::Vec2{70.0f, 60.0f}));
    EXPECT_EQ(item_->parent(), menu_);
}

// Which touches starting on the item fire it: a tap, small wobbles, and travel of 8 or more in
// each direction; the sideways return and the long way round too.
TEST_F(BeganMenuTest, FiresOnlyForATap) {
    struct Case {
        const char* what;
        std::vector<petal::Vec2> path;
        int fires;
    };
    const petal::Vec2 at = kItem;
    const Case cases[] = {
        {"tap without movement", {at, at}, 1},
        {"wobble of 7 right", {at, at + petal::Vec2{7, 0}}, 1},
        {"wobble of 7 down and back", {at, at + petal::Vec2{0, -7}, at}, 1},
        {"swipe 8 right", {at, at + petal::Vec2{8, 0}}, 0},
        {"swipe 20 left", {at, at + petal::Vec2{-20, 0}}, 0},
        {"scroll 8 up", {at, at + petal::Vec2{0, 8}}, 0},
        {"scroll 40 down", {at, at + petal::Vec2{0, -40}}, 0},
        {"diagonal 6, 6", {at, at + petal::Vec2{6, 6}}, 0},
        {"right 12 and back", {at, at + petal::Vec2{12, 0}, at}, 0},
        {"up 30 and back to the start", {at, at + petal::Vec2{0, 30}, at}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fired_ = 0;
        list_->setContentOffset({0.0f, 0.0f});
        stroke(c.path);
        EXPECT_EQ(fired_, c.fires);
        EXPECT_FALSE(item_->isSelected());
        EXPECT_FALSE(menu_->isTracking());
    }
}

// A drag that starts on an item scrolls the list behind it: the menu did not swallow the touch.
TEST_F(BeganMenuTest, AScrollStartingOnAnItemMovesTheListAndChoosesNothing) {
    stroke({kItem, kItem + petal::Vec2{0, -20}, kItem + petal::Vec2{0, -60}});
    EXPECT_EQ(fired_, 0);
    EXPECT_LT(list_->contentOffset().y, -30.0f);
}

// A touch that never moves is judged on its own, not on an earlier touch's travel.
TEST_F(BeganMenuTest, ATapAfterASwipeStillFires) {
    stroke({kItem, kItem + petal::Vec2{30, 0}});
    list_->setContentOffset({0.0f, 0.0f});
    stroke({kItem, kItem});
    EXPECT_EQ(fired_, 1);
}

TEST_F(BeganMenuTest, FiresOnlyWhenTheFingerLiftsInsideTheBand) {
    struct Case {
        float itemY;  // where the item is moved to in the window
        int fires;
    };
    const Case cases[] = {{291.0f, 1}, {290.0f, 0}, {280.0f, 0},
                          {924.0f, 1}, {925.0f, 0}, {940.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.itemY);
        fired_ = 0;
        // The list's clipping does not matter to the menu: it tests the item where it lies.
        menu_->setPosition({70.0f, c.itemY - 300.0f});
        stroke({{kItem.x, c.itemY}, {kItem.x, c.itemY}});
        EXPECT_EQ(fired_, c.fires);
    }
}

TEST_F(BeganMenuTest, ATouchOnNoItemIsNotTaken) {
    const petal::RefPtr<petal::Touch> beside(
        petal::Touch::create(7, {100.0f, 500.0f}, viewPointFor({100.0f, 500.0f})));
    EXPECT_FALSE(menu_->touchBegan(beside.get()));
    EXPECT_FALSE(menu_->isTracking());
    stroke({{100.0f, 500.0f}, {100.0f, 500.0f}});
    EXPECT_EQ(fired_, 0);

    const petal::RefPtr<petal::Touch> on(petal::Touch::create(8, kItem, viewPointFor(kItem)));
    EXPECT_TRUE(menu_->touchBegan(on.get()));
    EXPECT_TRUE(item_->isSelected()) << "shown pressed, nothing fired yet";
    EXPECT_EQ(fired_, 0);
    menu_->touchCancelled(on.get());
    EXPECT_FALSE(item_->isSelected());
    EXPECT_FALSE(menu_->isTracking());
}

TEST_F(BeganMenuTest, AHiddenListTakesNoTouch) {
    list_->setVisible(false);
    const petal::RefPtr<petal::Touch> on(petal::Touch::create(8, kItem, viewPointFor(kItem)));
    EXPECT_FALSE(menu_->touchBegan(on.get()));
}

TEST_F(BeganMenuTest, AnUntrackedEndIsReportedAndFiresNothing) {
    const petal::RefPtr<petal::Touch> on(petal::Touch::create(8, kItem, viewPointFor(kItem)));
    menu_->touchEnded(on.get());
    EXPECT_EQ(fired_, 0);
    EXPECT_TRUE(
        log_.has(petal::LogLevel::Error, "petal.assert", {"[Menu ccTouchEnded] -- invalid state"}));
}

}  // namespace
}  // namespace game::test
