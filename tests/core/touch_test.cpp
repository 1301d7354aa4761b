// Touch delivery: priorities, claiming and swallowing, touch sets, multi-touch ids, locations,
// and handlers that change the receivers or the scene while a touch is being dispatched.
#include <gtest/gtest.h>

#include "core/runtime_fixture.h"
#include "petal/touch_dispatcher.h"

namespace petal::test {
namespace {

class TouchTest : public RuntimeTest {
  protected:
    // Receivers write "name:event" followed by the ids of the touches: "S:setBegan1" is a set
    // holding touch 1, "witness:setBegan12" one set holding touches 1 and 2.
    EventLog log_;
};

// priority and swallows matter only when oneByOne is true; a touch-set layer is created without
// them.
struct Receiver {
    const char* name;
    bool oneByOne;
    int priority;
    bool swallows;
    bool claims;
};

struct DeliveryCase {
    const char* what;
    std::vector<Receiver> receivers;  // registered in this order
    EventLog expected;                // for one tap
};

TEST_F(TouchTest, DelegatesAreAskedByPriorityAndSwallowingStopsTheTouch) {
    // Single-touch delegates are asked from the lowest priority up. One that refuses hears nothing
    // more of that touch (the second case has no A:ended1), and a swallowing claim ends the round,
    // so the touch-set layers get only what no delegate swallowed.
    const DeliveryCase cases[] = {
        {"lower priority first; a swallowed touch reaches nobody after",
         {{"A", true, 0, true, true}, {"B", true, -5, false, true}, {"S", false, 0, false, false}},
         {"B:began1", "A:began1", "B:ended1", "A:ended1"}},
        {"a refused touch goes on to the touch-set layers",
         {{"A", true, 0, true, false}, {"S", false, 0, false, false}},
         {"A:began1", "S:setBegan1", "S:setEnded1"}},
        {"equal priority: the later registered is asked first",
         {{"A", true, 0, true, true}, {"B", true, 0, true, true}},
         {"B:began1", "B:ended1"}},
        {"a claim without swallowing shares the touch",
         {{"A", true, 0, false, true}, {"B", true, 1, false, true}, {"S", false, 0, false, false}},
         {"A:began1", "B:began1", "S:setBegan1", "A:ended1", "B:ended1", "S:setEnded1"}},
        {"single-touch delegates come before touch-set layers whatever the priority",
         {{"S", false, 0, false, false}, {"A", true, 100, false, true}},
         {"A:began1", "S:setBegan1", "A:ended1", "S:setEnded1"}},
    };
    for (const DeliveryCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has to start with no receivers from the one before, which would write to the
        // same log.
        director().reset();
        log_.clear();
        Scene* scene = Scene::create();
        for (const Receiver& r : c.receivers) {
            RecordingLayer* layer =
                r.oneByOne ? RecordingLayer::createOneByOne(&log_, r.name, r.priority, r.swallows)
                           : RecordingLayer::create(&log_, r.name);
            layer->claim = r.claims;
            layer->setTouchEnabled(true);
            scene->addChild(layer);
        }
        director().runWithScene(scene);
        tap({100.0f, 100.0f});
        EXPECT_EQ(log_, c.expected);
    }
}

TEST_F(TouchTest, TouchCarriesDesignAndViewLocationsForAnyFrameSize) {
    // x is scaled by 768/1080; y is scaled by 1024/1920 and flipped, since view y runs down and
    // design y up. So {540, 960} becomes {384, 1024 - 512} and {1080, 0} becomes {768, 1024}.
    director().view().setFrameSize({1080.0f, 1920.0f});
    director().view().setDesignResolutionSize({768.0f, 1024.0f}, ResolutionPolicy::ExactFit);
    RefPtr<Touch> seen;
    struct Keeper : Layer {
        RefPtr<Touch>* out = nullptr;
        std::vector<Touch*> objects;
        bool touchBegan(Touch* t) override {
            // Keeps a reference so that the touch can still be examined after dispatch; the plain
            // pointers in objects serve only to show that Began and Moved hand over the same
            // object.
            out->reset(t);
            objects.push_back(t);
            return true;
        }
        void touchMoved(Touch* t) override { objects.push_back(t); }
    };
    Keeper* keeper = createNode<Keeper>();
    keeper->out = &seen;
    keeper->setTouchMode(TouchMode::OneByOne);
    keeper->setTouchEnabled(true);
    runSceneWith(keeper);
    EXPECT_EQ(keeper->contentSize(), (Size{768.0f, 1024.0f}));

    touch(TouchPhase::Began, {540.0f, 960.0f}, 7);
    touch(TouchPhase::Moved, {1080.0f, 0.0f}, 7);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->id(), 7);
    EXPECT_EQ(seen->location(), (Vec2{768.0f, 1024.0f}));
    EXPECT_EQ(seen->previousLocation(), (Vec2{384.0f, 512.0f}));
    EXPECT_EQ(seen->startLocation(), (Vec2{384.0f, 512.0f}));
    EXPECT_EQ(seen->locationInView(), (Vec2{1080.0f, 0.0f}));
    EXPECT_EQ(seen->startLocationInView(), (Vec2{540.0f, 960.0f}));
    EXPECT_EQ(keeper->objects, (std::vector<Touch*>{seen.get(), seen.get()}));
}

TEST_F(TouchTest, FingersAreTrackedByIdAndSharedBetweenKinds) {
    RecordingLayer* single = RecordingLayer::createOneByOne(&log_, "one", 0, true);
    // Claims finger 1 and refuses finger 2. As this layer also swallows, the set layer hears of
    // finger 2 alone, and each later batch that carries both fingers is split the same way.
    single->claimId = 1;
    RecordingLayer* set = RecordingLayer::create(&log_, "set");
    set->setTouchEnabled(true);
    Scene* scene = Scene::create();
    scene->addChild(single);
    scene->addChild(set);
    director().runWithScene(scene);

    touch(TouchPhase::Began, {10.0f, 10.0f}, 1);
    touch(TouchPhase::Began, {20.0f, 20.0f}, 2);
    const TouchPoint both[] = {{1, {11.0f, 11.0f}}, {2, {21.0f, 21.0f}}};
    director().queueTouches(TouchPhase::Moved, both);
    director().queueTouch(TouchPhase::Ended, 3, {0.0f, 0.0f});  // never began: ignored
    director().queueTouches(TouchPhase::Ended, both);
    director().mainLoopStep();
    EXPECT_EQ(log_, (EventLog{"one:began1", "one:began2", "set:setBegan2", "one:moved1",
                              "set:setMoved2", "one:ended1", "set:setEnded2"}));
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 0u);
}

TEST_F(TouchTest, FingerLandingAgainBeforeItsEndIsCancelledFirst) {
    RecordingLayer* single = RecordingLayer::createOneByOne(&log_, "one", 0, true);
    runSceneWith(single);
    touch(TouchPhase::Began, {10.0f, 10.0f}, 4);
    // The same id lands again with no end in between. The layer first gets a cancel for the old
    // touch, so its first began is closed before the second, and the old touch no longer counts as
    // active.
    touch(TouchPhase::Began, {50.0f, 50.0f}, 4);
    EXPECT_EQ(log_, (EventLog{"one:began4", "one:cancelled4", "one:began4"}));
    EXPECT_EQ(TouchDispatcher::shared().activeTouchCount(), 1u);
}

TEST_F(TouchTest, OnlyTheRunningSceneReceivesTouches) {
    RecordingLayer* home = RecordingLayer::create(&log_, "home");
    home->setTouchEnabled(true);
    runSceneWith(home);
    RecordingLayer* game = RecordingLayer::createOneByOne(&log_, "game", 0, false);
    Scene* gameScene = Scene::create();
    gameScene->addChild(game);
    director().pushScene(gameScene);
    // This step lets the scene change take effect before the tap is sent.
    director().mainLoopStep();
    tap({5.0f, 5.0f});
    EXPECT_EQ(log_, (EventLog{"game:began1", "game:ended1"}));

    log_.clear();
    director().popScene();
    director().mainLoopStep();
    tap({5.0f, 5.0f});
    // The test never enabled home's touches again: its scene running once more is enough.
    EXPECT_EQ(log_, (EventLog{"home:setBegan1", "home:setEnded1"}));

    log_.clear();
    home->setTouchEnabled(false);
    tap({5.0f, 5.0f});
    EXPECT_TRUE(log_.empty());
}

TEST_F(TouchTest, RegistrationChangesDuringATouchWaitForTheNextEvent) {
    RecordingLayer* first = RecordingLayer::createOneByOne(&log_, "first", 0, false);
    RecordingLayer* later = RecordingLayer::createOneByOne(&log_, "later", 1, false);
    RecordingLayer* added = RecordingLayer::createOneByOne(&log_, "added", -10, false);
    Scene* scene = Scene::create();
    scene->addChild(first);
    scene->addChild(later);
    director().runWithScene(scene);
    // The tap's own Began is being dispatched when the hook runs. later is next in line and must
    // be passed over; added misses even the end of this tap, because it never claimed the touch.
    // From the second tap on, its priority -10 puts it ahead of first.
    first->hook = [&](const std::string& event) {
        if (event == "began1") {
            later->removeFromParent();  // not called again, even for this touch
            scene->addChild(added);     // hears the next event only
        }
    };
    tap({5.0f, 5.0f});
    EXPECT_EQ(log_, (EventLog{"first:began1", "first:ended1"}));
    log_.clear();
    // Id 2 makes the event "began2", so the hook does not change anything again.
    tap({5.0f, 5.0f}, 2);
    EXPECT_EQ(log_, (EventLog{"added:began2", "first:began2", "added:ended2", "first:ended2"}));
}

TEST_F(TouchTest, HandlerMayDestroyItsLayerAndReplaceTheSceneMidTouch) {
    bool layerGone = false;
    bool sceneGone = false;
    // A layer that records nothing itself; it removes itself and replaces the scene.
    struct Quitter : Watched<Layer> {
        using Watched<Layer>::Watched;
        // The layer gives up its place in the scene while its own method runs, so it has to
        // outlast the call; nothing after removeFromParent uses the layer's members.
        void touchesBegan(const TouchSet&) override {
            removeFromParent();
            Director::shared().replaceScene(Scene::create());
        }
    };
    Scene* old = Watched<Scene>::create(&sceneGone);
    Quitter* quitter = createNode<Quitter>(&layerGone);
    quitter->setTouchEnabled(true);
    RecordingLayer* witness = RecordingLayer::create(&log_, "witness");
    witness->setTouchEnabled(true);
    old->addChild(witness);
    old->addChild(quitter);  // registered later, so asked first
    director().runWithScene(old);

    const TouchPoint two[] = {{1, {5.0f, 5.0f}}, {2, {6.0f, 6.0f}}};
    director().queueTouches(TouchPhase::Began, two);
    director().queueTouches(TouchPhase::Ended, two);
    director().mainLoopStep();
    // The rest of the frame's input still went to the old scene, which then was replaced.
    EXPECT_EQ(log_, (EventLog{"witness:setBegan12", "witness:setEnded12"}));
    EXPECT_TRUE(layerGone);
    EXPECT_TRUE(sceneGone);
    // The new scene was created while the old one was still alive, so the two addresses differ for
    // certain, even though old is gone by now.
    EXPECT_NE(director().runningScene(), old);
    // The new scene has no layers, so the log keeps its two entries.
    tap({5.0f, 5.0f});
    EXPECT_EQ(log_.size(), 2u);
}

}  // namespace
}  // namespace petal::test
