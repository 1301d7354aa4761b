// Scroll views driven through the director with real touch events: drags by direction, the
// rubber band and the spring back, gliding after a fling, sharing touches, running state, the
// delegate and animated offsets.
#include "petal/scroll_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/runtime_fixture.h"
#include "support/log_capture.h"

namespace petal {
namespace {

using test::EventLog;
using test::RecordingLayer;

// Counts offset changes.
struct CountingDelegate : ScrollViewDelegate {
    int calls = 0;
    Vec2 last;
    void scrollViewDidScroll(ScrollView& view) override {
        ++calls;
        last = view.contentOffset();
    }
};

class ScrollViewTest : public test::RuntimeTest {
  protected:
    // A 100 x 100 view at (50, 50) over 300 x 300 content, in a running scene.
    ScrollView* makeRunning(ScrollDirection direction = ScrollDirection::Both) {
        ScrollView* view = ScrollView::create({100.0f, 100.0f});
        EXPECT_NE(view, nullptr);
        view->setContentSize({300.0f, 300.0f});
        view->setPosition({50.0f, 50.0f});
        view->setDirection(direction);
        scene_ = runSceneWith(view);
        return view;
    }

    // Lands at `from` (design units) and moves `steps` times by `step`, one frame apart;
    // returns where the finger is.
    Vec2 pressAndMove(Vec2 from, Vec2 step, int steps) {
        Vec2 at = from;
        touch(TouchPhase::Began, viewOf(at));
        for (int i = 0; i < steps; ++i) {
            at = at + step;
            touch(TouchPhase::Moved, viewOf(at));
        }
        return at;
    }
    // Rests `restFrames` frames at `at` and lifts (a resting finger does not fling).
    void lift(Vec2 at, int restFrames = 10) {
        director().runFrames(restFrames);
        touch(TouchPhase::Ended, viewOf(at));
    }
    void drag(Vec2 from, Vec2 step, int steps, int restFrames = 10) {
        lift(pressAndMove(from, step, steps), restFrames);
    }

    static void expectNear(Vec2 got, Vec2 want, float tolerance = 0.01f) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
    }

    Scene* scene_ = nullptr;
};

TEST_F(ScrollViewTest, ADragMovesTheOffsetByTheDistanceAlongItsDirections) {
    const struct {
        ScrollDirection direction;
        Vec2 want;
    } cases[] = {
        {ScrollDirection::Vertical, {0.0f, -40.0f}},
        {ScrollDirection::Horizontal, {-30.0f, 0.0f}},
        {ScrollDirection::Both, {-30.0f, -40.0f}},
    };
    for (const auto& c : cases) {
        director().reset();
        ScrollView* view = makeRunning(c.direction);
        EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, 0.0f}));
        touch(TouchPhase::Began, viewOf({100.0f, 100.0f}));
        EXPECT_TRUE(view->isDragging());
        for (int i = 1; i <= 10; ++i) {
            touch(TouchPhase::Moved, viewOf({100.0f - 3.0f * i, 100.0f - 4.0f * i}));
        }
        expectNear(view->contentOffset(), c.want);
        director().runFrames(10);  // the finger rests: no glide on release
        touch(TouchPhase::Ended, viewOf({70.0f, 60.0f}));
        EXPECT_FALSE(view->isDragging());
        director().runFrames(30);
        expectNear(view->contentOffset(), c.want);
        EXPECT_FALSE(view->isMoving());
        // The container carries the content.
        EXPECT_EQ(view->container()->position(), view->contentOffset());
    }
}

TEST_F(ScrollViewTest, ContentPulledPastAnEdgeFollowsAtHalfSpeedAndSpringsBack) {
    ScrollView* view = makeRunning(ScrollDirection::Vertical);
    EXPECT_EQ(view->minContainerOffset(), (Vec2{-200.0f, -200.0f}));

    // Past the lower edge: the finger goes up 80, the content 40.
    Vec2 finger = pressAndMove({100.0f, 60.0f}, {0.0f, 8.0f}, 10);
    expectNear(view->contentOffset(), {0.0f, 40.0f});
    lift(finger);
    EXPECT_TRUE(view->isMoving());
    runSeconds(ScrollView::kBounceDuration + 0.05);
    EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(view->isMoving());

    // Past the upper edge, starting within the limits: 20 inside at full speed, 40 beyond at half.
    view->setContentOffset({0.0f, -180.0f});
    finger = pressAndMove({100.0f, 140.0f}, {0.0f, -6.0f}, 10);
    expectNear(view->contentOffset(), {0.0f, -220.0f});
    lift(finger);

    // Caught while springing back, the content stays under the resting finger.
    director().runFrames(3);
    const Vec2 caught = view->contentOffset();
    EXPECT_GT(caught.y, -220.0f);
    EXPECT_LT(caught.y, -200.0f);
    touch(TouchPhase::Began, viewOf({100.0f, 100.0f}));
    director().runFrames(20);
    EXPECT_EQ(view->contentOffset(), caught);
    touch(TouchPhase::Ended, viewOf({100.0f, 100.0f}));
    runSeconds(ScrollView::kBounceDuration + 0.05);
    EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, -200.0f}));

    // Without bounce the offset stops at the limits.
    view->setBounceable(false);
    view->setContentOffset({0.0f, -10.0f});
    drag({100.0f, 60.0f}, {0.0f, 8.0f}, 10);
    EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, 0.0f}));
}

TEST_F(ScrollViewTest, AFlingGlidesOnSlowsDownAndSettlesWithinTheLimits) {
    ScrollView* view = makeRunning(ScrollDirection::Vertical);
    view->setContentSize({100.0f, 3000.0f});  // long enough to glide freely
    touch(TouchPhase::Began, viewOf({100.0f, 140.0f}));
    for (int i = 1; i <= 5; ++i) {
        touch(TouchPhase::Moved, viewOf({100.0f, 140.0f - 10.0f * i}));  // 600 units a second
    }
    const float released = view->contentOffset().y;
    EXPECT_FLOAT_EQ(released, -50.0f);
    touch(TouchPhase::Ended, viewOf({100.0f, 90.0f}));
    EXPECT_TRUE(view->isMoving());
    director().runFrames(10);
    const float gliding = view->contentOffset().y;
    EXPECT_LT(gliding, released - 30.0f);
    runSeconds(3.0);
    EXPECT_FALSE(view->isMoving());
    const float rest = view->contentOffset().y;
    // 600 u/s decaying by 0.046 a second travels about 600 / ln(1 / 0.046), ~195 units.
    EXPECT_LT(rest, gliding);
    EXPECT_NEAR(rest, released - 195.0f, 20.0f);
    runSeconds(1.0);
    EXPECT_EQ(view->contentOffset().y, rest);

    // A fling at the edge glides past it a little and springs back onto it.
    view->setContentSize({100.0f, 300.0f});
    view->setContentOffset({0.0f, -190.0f});
    drag({100.0f, 140.0f}, {0.0f, -10.0f}, 3, 0);
    runSeconds(2.0);
    EXPECT_FALSE(view->isMoving());
    EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, -200.0f}));

    // Without bounce the glide stops at the edge.
    view->setBounceable(false);
    view->setContentOffset({0.0f, -150.0f});
    drag({100.0f, 140.0f}, {0.0f, -10.0f}, 3, 0);
    runSeconds(2.0);
    EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, -200.0f}));
}

TEST_F(ScrollViewTest, TouchesAreSharedAndTakenOnlyInsideTheViewWhileRunning) {
    EventLog log;
    const RefPtr<Scene> keepScene(Scene::create());  // frames drain the pool before it runs
    Scene* scene = keepScene.get();
    RecordingLayer* beneath = RecordingLayer::create(&log, "layer");  // touch sets
    beneath->setTouchEnabled(true);
    scene->addChild(beneath, -1);
    RecordingLayer* after = RecordingLayer::createOneByOne(&log, "later", 1, false);
    scene->addChild(after, -1);
    ScrollView* view = ScrollView::create({100.0f, 100.0f});
    view->setContentSize({300.0f, 300.0f});
    view->setPosition({50.0f, 50.0f});
    scene->addChild(view);

    // Not running yet: nothing hears the touch.
    drag({100.0f, 100.0f}, {-5.0f, 0.0f}, 2);
    EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, 0.0f}));
    EXPECT_TRUE(log.empty());

    director().runWithScene(scene);
    director().mainLoopStep();
    drag({100.0f, 100.0f}, {-5.0f, 0.0f}, 2);
    EXPECT_EQ(view->contentOffset(), (Vec2{-10.0f, 0.0f}));
    // The scroll view did not swallow: the delegate asked after it and the layer beneath both
    // saw the whole touch.
    EXPECT_EQ(log,
              (EventLog{"later:began1", "layer:setBegan1", "later:moved1", "layer:setMoved1",
                        "later:moved1", "layer:setMoved1", "later:ended1", "layer:setEnded1"}));

    // A touch that begins outside the view rectangle does not scroll it, even over it later.
    drag({40.0f, 100.0f}, {20.0f, 0.0f}, 3);
    EXPECT_EQ(view->contentOffset(), (Vec2{-10.0f, 0.0f}));

    // Hidden (itself or an ancestor), it takes nothing.
    scene->setVisible(false);
    drag({100.0f, 100.0f}, {-5.0f, 0.0f}, 2);
    EXPECT_EQ(view->contentOffset(), (Vec2{-10.0f, 0.0f}));
    scene->setVisible(true);

    // Removed from the running scene, it no longer listens.
    RefPtr<ScrollView> keep(view);
    view->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::shared().hasSingleTouchDelegate(view));
    drag({100.0f, 100.0f}, {-5.0f, 0.0f}, 2);
    EXPECT_EQ(view->contentOffset(), (Vec2{-10.0f, 0.0f}));
}

TEST_F(ScrollViewTest, TheDelegateHearsEveryMoveAndOffsetsCanBeAnimated) {
    ScrollView* view = makeRunning(ScrollDirection::Vertical);
    CountingDelegate heard;
    view->setDelegate(&heard);
    view->setContentOffset({0.0f, -20.0f});
    EXPECT_EQ(heard.calls, 1);
    view->setContentOffset({0.0f, -20.0f});  // no change, no call
    EXPECT_EQ(heard.calls, 1);

    view->setContentOffsetInDuration({0.0f, -120.0f}, 0.5f);
    runSeconds(0.25);
    EXPECT_TRUE(view->isMoving());
    EXPECT_LT(view->contentOffset().y, -70.0f);  // eased out: past halfway at half time
    EXPECT_GT(view->contentOffset().y, -120.0f);
    runSeconds(0.3);
    EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, -120.0f}));
    EXPECT_FALSE(view->isMoving());
    EXPECT_GT(heard.calls, 10);
    EXPECT_EQ(heard.last, view->contentOffset());

    const int before = heard.calls;
    drag({100.0f, 100.0f}, {0.0f, 5.0f}, 4);
    EXPECT_EQ(heard.calls, before + 4);
    view->setDelegate(nullptr);
    view->setContentOffset({0.0f, 0.0f});
    EXPECT_EQ(heard.calls, before + 4);
}

TEST_F(ScrollViewTest, BadSizesOffsetsAndDurationsAreRefused) {
    test::LogCapture log;
    EXPECT_EQ(ScrollView::create({0.0f, 100.0f}), nullptr);
    EXPECT_EQ(ScrollView::create({std::nanf(""), 100.0f}), nullptr);
    EXPECT_TRUE(log.has("petal.scrollview", "create: refused a view of 0 x 100"));

    ScrollView* view = makeRunning();
    EXPECT_FALSE(view->setViewSize({-1.0f, 5.0f}));
    EXPECT_EQ(view->viewSize(), (Size{100.0f, 100.0f}));
    view->setContentSize({std::nanf(""), 5.0f});
    EXPECT_EQ(view->contentSize(), (Size{300.0f, 300.0f}));
    EXPECT_EQ(view->container()->contentSize(), (Size{300.0f, 300.0f}));
    view->setContentOffset({std::nanf(""), 0.0f});
    view->setContentOffsetInDuration({0.0f, -10.0f}, -1.0f);
    view->setContentOffsetInDuration({0.0f, INFINITY}, 1.0f);
    director().runFrames(5);
    EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, 0.0f}));
    EXPECT_TRUE(log.has("petal.scrollview", "setContentOffset: refused"));
    EXPECT_TRUE(log.has("petal.scrollview", "setContentOffsetInDuration: refused"));

    // Content smaller than the view cannot be scrolled at all: it springs back to (0, 0).
    view->setContentSize({50.0f, 50.0f});
    EXPECT_EQ(view->minContainerOffset(), (Vec2{0.0f, 0.0f}));
    drag({100.0f, 100.0f}, {-5.0f, -5.0f}, 4);
    runSeconds(0.5);
    EXPECT_EQ(view->contentOffset(), (Vec2{0.0f, 0.0f}));
}

}  // namespace
}  // namespace petal
