// The director's frame loop: deferred scene changes (in the frame and in the next one), the scene
// stack, the fade transition, and stopping and starting the animation.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/runtime_fixture.h"
#include "petal/actions_interval.h"
#include "petal/scheduler.h"
#include "petal/transition.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

// A node that runs `onTick` from a timer every `interval` seconds and counts its calls.
class Ticker : public Node {
  public:
    // An interval of 0 ticks once a frame, which the tests that count frames rely on. `onTick` may
    // be left out, and then the timer just counts. The callback runs later, from the frame loop,
    // so any local it captures by reference must still be alive while frames run.
    static Ticker* create(float interval, std::function<void()> onTick = {}) {
        Ticker* t = createNode<Ticker>();
        t->onTick_ = std::move(onTick);
        t->schedule(&Ticker::tick, interval);
        return t;
    }
    int calls = 0;
    void tick(float) {
        ++calls;
        // Calling an empty std::function throws std::bad_function_call, so a Ticker made without a
        // callback must skip this.
        if (onTick_) {
            onTick_();
        }
    }

  private:
    std::function<void()> onTick_;
};

using WatchedScene = Watched<Scene>;

class DirectorTest : public RuntimeTest {};

// The 0.5 s timer comes due on the 30th frame of 1/60 s, the last one that runSeconds(0.5) runs.
// Handler and change thus fall in the same frame: the handler still sees `old`, the checks after
// the run see `next`.
TEST_F(DirectorTest, ReplaceAskedInAHandlerTakesEffectAfterTheHandler) {
    bool oldGone = false;
    Scene* old = WatchedScene::create(&oldGone);
    Scene* next = nullptr;
    Scene* seenAfterReplace = nullptr;
    old->addChild(Ticker::create(0.5f, [&] {
        next = Scene::create();
        director().replaceScene(next);
        seenAfterReplace = director().runningScene();  // the rest of the handler: old scene
    }));
    director().runWithScene(old);
    // With no scene running yet, runWithScene takes effect at once, without a frame.
    ASSERT_EQ(director().runningScene(), old);

    runSeconds(0.5);
    EXPECT_EQ(seenAfterReplace, old);
    EXPECT_EQ(director().runningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(oldGone);  // released at the change, not before
    EXPECT_EQ(director().sceneCount(), 1u);
}

TEST_F(DirectorTest, ReplacedSceneLivesUntilTheChangeAndSecondReplaceWins) {
    bool oldGone = false;
    bool skippedGone = false;
    director().runWithScene(WatchedScene::create(&oldGone));
    director().mainLoopStep();
    // Overtaken by `last` before a frame runs, so it is asked for but does not become the running
    // scene. Its flag shows that the director still lets go of it.
    Scene* skipped = WatchedScene::create(&skippedGone);
    Scene* last = Scene::create();
    director().replaceScene(skipped);
    director().replaceScene(last);
    EXPECT_FALSE(oldGone);
    EXPECT_EQ(director().nextScene(), last);
    director().mainLoopStep();
    EXPECT_TRUE(oldGone);
    EXPECT_TRUE(skippedGone);
    // `skipped` is destroyed by now: its pointer may be compared but not followed.
    EXPECT_FALSE(skipped == director().runningScene());
    EXPECT_EQ(director().runningScene(), last);
}

TEST_F(DirectorTest, PopAskedInAHandlerReturnsToTheSceneBelowAfterTheHandler) {
    Scene* home = runSceneWith(nullptr);
    bool gameGone = false;
    Scene* game = WatchedScene::create(&gameGone);
    Scene* seenAfterPop = nullptr;
    // `game` starts running at the end of the step below, so this timer counts from the frame
    // after it and comes due on the 60th frame of runSeconds(1.0). The pop then waits for the end
    // of that frame.
    game->addChild(Ticker::create(1.0f, [&] {
        director().popScene();
        seenAfterPop = director().runningScene();
    }));
    director().pushScene(game);
    director().mainLoopStep();
    ASSERT_EQ(director().runningScene(), game);
    EXPECT_FALSE(home->isRunning());

    runSeconds(1.0);
    EXPECT_EQ(seenAfterPop, game);
    EXPECT_EQ(director().runningScene(), home);
    EXPECT_TRUE(home->isRunning());
    EXPECT_TRUE(gameGone);
}

// Suspends a scene halfway through a 2 s move and checks that its time stands still: timers and
// actions neither advance, nor restart, nor get lost.
TEST_F(DirectorTest, PushedOverSceneIsKeptExactlyAsItWas) {
    Scene* home = runSceneWith(nullptr);
    Ticker* ticker = Ticker::create(0.5f);
    home->addChild(ticker);
    ticker->runAction(MoveBy::create(2.0f, {200.0f, 0.0f}));
    runSeconds(1.0);  // two calls; moved 100
    ASSERT_EQ(ticker->calls, 2);
    director().pushScene(Scene::create());
    director().mainLoopStep();  // the old scene still steps in this frame, then is suspended
    const Vec2 before = ticker->position();
    // One frame beyond the first second: 200 units in 2 s is 100 a second, so a frame adds 100 /
    // 60 = 200 / 120, about 1.667, and x is about 101.667.
    EXPECT_NEAR(before.x, 100.0f + 200.0f / 120.0f, 1e-3f);

    runSeconds(3.0);
    EXPECT_EQ(ticker->calls, 2);
    EXPECT_EQ(ticker->position(), before);
    EXPECT_FALSE(ticker->isRunning());
    // The action and the timer stay registered while the node is not running; that is what lets
    // them go on from the same point after the pop.
    EXPECT_EQ(ticker->numberOfRunningActions(), 1u);
    EXPECT_TRUE(ticker->isScheduled(&Ticker::tick));

    director().popScene();
    director().mainLoopStep();  // the change happens at the end of this frame
    // 59 frames. The scene ran 60 + 1 frames before it was suspended, and the frame of the pop
    // does not advance it, so 59 more make 120 frames, or 2 s: four ticks of 0.5 s and the whole
    // move of 200.
    runSeconds(1.0 - 1.0 / 60.0);
    EXPECT_EQ(ticker->calls, 4);
    EXPECT_NEAR(ticker->position().x, 200.0f, 1e-3f);
}

TEST_F(DirectorTest, FadeTransitionRunsBothScenesThenEndsTheOldOne) {
    bool oldGone = false;
    Scene* old = WatchedScene::create(&oldGone);
    director().runWithScene(old);
    Scene* next = Scene::create();
    Ticker* nextTicker = Ticker::create(0.0f);
    next->addChild(nextTicker);
    TransitionFade* fade = TransitionFade::create(0.5f, next);
    ASSERT_NE(fade, nullptr);
    director().replaceScene(fade);
    director().mainLoopStep();

    ASSERT_EQ(director().runningScene(), fade);
    EXPECT_EQ(fade->outgoingScene(), old);
    EXPECT_TRUE(old->isRunning());
    EXPECT_TRUE(next->isRunning());
    // The frame that brings the fade in does not advance it, so the times below count from here.
    EXPECT_EQ(fade->overlayOpacity(), 0);

    runSeconds(0.25);
    // 15 of the fade's 30 frames. The overlay is opaque at this midpoint, which hides the switch
    // from the old picture to the new one.
    EXPECT_NEAR(fade->progress(), 0.5f, 1e-3f);
    EXPECT_EQ(fade->overlayOpacity(), 255);
    EXPECT_GT(nextTicker->calls, 0);  // the incoming scene runs during the fade
    EXPECT_FALSE(oldGone);

    runSeconds(0.25);
    EXPECT_EQ(director().runningScene(), next);
    EXPECT_TRUE(next->isRunning());
    EXPECT_TRUE(oldGone);
    // The fade took the old scene's place and `next` took the fade's, so the stack did not grow.
    EXPECT_EQ(director().sceneCount(), 1u);
}

TEST_F(DirectorTest, TransitionReplacedBeforeItEndsEndsBothItsScenes) {
    bool oldGone = false;
    bool nextGone = false;
    director().runWithScene(WatchedScene::create(&oldGone));
    Scene* next = WatchedScene::create(&nextGone);
    director().replaceScene(TransitionFade::create(1.0f, next));
    // The first of these 30 frames makes the change to the fade, which leaves it 29 of its 60: it
    // is still under way and holds both scenes.
    runSeconds(0.5);
    Scene* other = Scene::create();
    director().replaceScene(other);
    director().mainLoopStep();
    EXPECT_EQ(director().runningScene(), other);
    EXPECT_TRUE(oldGone);
    EXPECT_TRUE(nextGone);
    // `other` has no timers, so anything counted here would be left over from the fade or its two
    // scenes.
    EXPECT_EQ(Scheduler::shared().scheduledCount(), 0u);
    EXPECT_EQ(director().idleTaskCount(), 0u);
}

TEST_F(DirectorTest, IdleTasksRunInOrderAfterTheFramesUpdates) {
    std::vector<std::string> log;
    runSceneWith(Ticker::create(0.0f, [&] { log.push_back("tick"); }));
    director().runWhenIdle([&] { log.push_back("first"); });
    // A task queued while tasks run is taken in the same frame, after those already waiting. That
    // is why its entry comes before the second frame's "tick".
    director().runWhenIdle([&] {
        log.push_back("second");
        director().runWhenIdle([&] { log.push_back("queued by a task"); });
    });
    // An empty task is accepted without being called, and must not stay behind in the count
    // checked at the end.
    director().runWhenIdle({});
    director().runFrames(2);
    EXPECT_EQ(log,
              (std::vector<std::string>{"tick", "first", "second", "queued by a task", "tick"}));
    EXPECT_EQ(director().idleTaskCount(), 0u);
}

// What decides is when a task was queued: one from before the changing frame belongs to the old
// scene and is dropped, one queued during that frame is kept for the new scene.
TEST_F(DirectorTest, SceneChangeDropsIdleTasksQueuedBeforeItsFrame) {
    std::vector<std::string> log;
    Scene* old = Scene::create();
    old->addChild(Ticker::create(0.0f, [&] {
        // With no change pending, nextScene() is the running scene, so this asks for the change
        // just once.
        if (director().nextScene() == director().runningScene()) {
            director().replaceScene(Scene::create());
            // This task runs after the Ticker that queued it is gone. That works because its
            // capture refers to the test's own `log`, not to the Ticker's closure.
            director().runWhenIdle([&] { log.push_back("for the new scene"); });
        }
    }));
    director().runWithScene(old);
    director().runWhenIdle([&] { log.push_back("for the old scene"); });
    director().mainLoopStep();  // the change: no task runs in its frame
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(director().idleTaskCount(), 1u);
    director().mainLoopStep();
    EXPECT_EQ(log, (std::vector<std::string>{"for the new scene"}));
}

TEST_F(DirectorTest, FadeIntoAShorterFadeEndsOnTheInnerFadesScene) {
    bool firstGone = false;
    director().runWithScene(WatchedScene::create(&firstGone));
    Scene* last = Scene::create();
    // Both fades start with the step below. The inner one needs 30 frames and the outer one 60, so
    // the outer fade is only half done when `last` takes over, and must be dropped along with its
    // timer.
    director().replaceScene(TransitionFade::create(1.0f, TransitionFade::create(0.5f, last)));
    director().mainLoopStep();
    runSeconds(0.5);  // the inner fade ends first and hands its scene to the director
    EXPECT_EQ(director().runningScene(), last);
    EXPECT_TRUE(last->isRunning());
    EXPECT_TRUE(firstGone);
    EXPECT_EQ(director().sceneCount(), 1u);
    EXPECT_EQ(Scheduler::shared().scheduledCount(), 0u);
}

TEST_F(DirectorTest, InputIsDroppedWhileATransitionRuns) {
    EventLog log;
    runSceneWith(nullptr);
    RecordingLayer* layer = RecordingLayer::create(&log, "next");
    layer->setTouchEnabled(true);
    Scene* next = Scene::create();
    next->addChild(layer);
    director().replaceScene(TransitionFade::create(0.5f, next));
    director().mainLoopStep();
    // The incoming layer is already running at this point, so an empty log means the input was
    // held back, not that nobody was listening.
    tap({100.0f, 100.0f});
    EXPECT_TRUE(log.empty());
    runSeconds(0.5);
    ASSERT_EQ(director().runningScene(), next);
    tap({100.0f, 100.0f});
    EXPECT_EQ(log, (EventLog{"next:setBegan1", "next:setEnded1"}));
}

// A scene that takes taps, each noted in `log` under `name`.
Scene* tappableScene(EventLog* log, const std::string& name) {
    // The layer writes to `log` whenever it is tapped, so the log must outlive the scene's use.
    RecordingLayer* layer = RecordingLayer::create(log, name);
    layer->setTouchEnabled(true);
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

TEST_F(DirectorTest, SceneAskedForTheNextFrameIsBuiltThenAndInputWaitsForIt) {
    EventLog log;
    Scene* old = tappableScene(&log, "old");
    director().runWithScene(old);
    Scene* next = nullptr;
    int builds = 0;
    int oldTicks = 0;
    old->addChild(Ticker::create(0.0f, [&] { ++oldTicks; }));
    old->addChild(Ticker::create(0.5f, [&] {
        // Asks once: not while a scene is waiting, and not again after one was built.
        if (builds == 0 && !director().isSceneWaiting()) {
            // The function is called in a later frame, so `builds`, `next` and `log` are captured
            // by reference and filled in then.
            director().replaceSceneNextFrame([&] {
                ++builds;
                next = tappableScene(&log, "next");
                return next;
            });
        }
    }));
    runSeconds(0.5);  // asked from a timer: this frame ends on the old scene
    ASSERT_TRUE(director().isSceneWaiting());
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(director().runningScene(), old);

    // The next frame drops its input, still runs the old scene's timers, and builds the new one.
    const int ticksBefore = oldTicks;
    director().queueTouch(TouchPhase::Began, 1, {100.0f, 100.0f});
    director().queueTouch(TouchPhase::Ended, 1, {100.0f, 100.0f});
    director().mainLoopStep();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(oldTicks, ticksBefore + 1);
    ASSERT_EQ(director().runningScene(), next);
    EXPECT_FALSE(director().isSceneWaiting());
    EXPECT_TRUE(log.empty());
    tap({100.0f, 100.0f});
    EXPECT_EQ(log, (EventLog{"next:setBegan1", "next:setEnded1"}));

    // Asked between frames, it is built in the first one.
    Scene* third = Scene::create();
    // `third` is captured by value; the function gives back a scene that exists already instead of
    // building one.
    director().replaceSceneNextFrame([third] { return third; });
    director().mainLoopStep();
    EXPECT_EQ(director().runningScene(), third);
    EXPECT_EQ(builds, 1);
}

// Each case asks for a scene, does one more thing before the next frame, and then finds out with a
// tap which scene is running. Accepted changes cancel the waiting scene; refused or empty ones
// leave it.
TEST_F(DirectorTest, WaitingSceneGivesWayToLaterChangesAndANullOneLeavesTheScene) {
    struct Case {
        const char* name;
        // False makes the asked function return null: it still runs once, and the old scene stays.
        bool makeGivesScene;
        std::function<void(Scene* other)> then;  // between the ask and the next frame
        const char* tappedAfter;                 // the scene the next tap reaches
        // How often the first ask's function runs: 0 where a later change cancelled it, so a
        // cancelled scene is not even built.
        int builds;
    };
    const Case cases[] = {
        {"replaceScene after it", true, [](Scene* other) { director().replaceScene(other); },
         "other", 0},
        {"pushScene after it", true, [](Scene* other) { director().pushScene(other); }, "other", 0},
        {"a second ask replaces it", true,
         [](Scene* other) { director().replaceSceneNextFrame([other] { return other; }); }, "other",
         0},
        {"a refused replaceScene leaves it", true,
         [](Scene*) { EXPECT_FALSE(director().replaceScene(nullptr)); }, "asked", 1},
        {"a refused popScene leaves it", true, [](Scene*) { EXPECT_FALSE(director().popScene()); },
         "asked", 1},
        {"an empty ask leaves it", true,
         [](Scene*) { director().replaceSceneNextFrame(std::function<Scene*()>{}); }, "asked", 1},
        {"a null scene", false, [](Scene*) {}, "old", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the previous case's scene would still be running, and runWithScene would
        // refuse the new one.
        director().reset();
        EventLog log;
        director().runWithScene(tappableScene(&log, "old"));
        director().mainLoopStep();
        int builds = 0;
        director().replaceSceneNextFrame([&] {
            ++builds;
            return c.makeGivesScene ? tappableScene(&log, "asked") : nullptr;
        });
        c.then(tappableScene(&log, "other"));
        director().mainLoopStep();
        EXPECT_FALSE(director().isSceneWaiting());
        EXPECT_EQ(builds, c.builds);
        tap({100.0f, 100.0f});
        // The whole log is compared, so a tap that reached a second scene as well would fail too.
        EXPECT_EQ(log, (EventLog{std::string(c.tappedAfter) + ":setBegan1",
                                 std::string(c.tappedAfter) + ":setEnded1"}));
    }
}

TEST_F(DirectorTest, StoppedAnimationRunsNothingAndDropsInput) {
    EventLog log;
    RecordingLayer* layer = RecordingLayer::create(&log, "layer");
    layer->setTouchEnabled(true);
    Scene* scene = runSceneWith(layer);
    Ticker* ticker = Ticker::create(0.0f);
    scene->addChild(ticker);
    touch(TouchPhase::Began, {10.0f, 10.0f});
    const int callsBefore = ticker->calls;
    const double timeBefore = director().totalTime();

    director().queueTouch(TouchPhase::Moved, 1, {20.0f, 20.0f});
    director().stopAnimation();  // drops the queued move
    director().queueTouch(TouchPhase::Moved, 1, {30.0f, 30.0f});
    // Accepted while stopped, but it stays pending, since no frame is run to make the change.
    director().replaceScene(Scene::create());
    runSeconds(1.0);
    EXPECT_EQ(ticker->calls, callsBefore);
    // Exact equality is right here: a stopped frame adds nothing to the time, not even a rounding
    // error.
    EXPECT_EQ(director().totalTime(), timeBefore);
    EXPECT_EQ(director().runningScene(), scene);
    EXPECT_EQ(director().queuedEventCount(), 0u);
    EXPECT_EQ(log, EventLog{"layer:setBegan1"});

    // The finger that was down before the stop is cancelled; the replace then takes effect.
    director().startAnimation();
    director().mainLoopStep();
    EXPECT_EQ(log, (EventLog{"layer:setBegan1", "layer:setCancelled1"}));
    EXPECT_NE(director().runningScene(), scene);
}

TEST_F(DirectorTest, TotalTimeCountsAnimatedFramesExactly) {
    runSceneWith(nullptr);
    runSeconds(1.5);
    EXPECT_EQ(director().frameCount(), 90u);
    // EXPECT_DOUBLE_EQ allows 4 units in the last place. Summing a float 1/60 ninety times would
    // be off by about 8e-8, far more than that.
    EXPECT_DOUBLE_EQ(director().totalTime(), 1.5);
    EXPECT_NEAR(director().frameDelta(), 1.0f / 60.0f, 1e-7f);
}

TEST_F(DirectorTest, EndReleasesRunningAndSuspendedScenes) {
    bool homeGone = false;
    bool gameGone = false;
    director().runWithScene(WatchedScene::create(&homeGone));
    director().pushScene(WatchedScene::create(&gameGone));
    director().mainLoopStep();
    // Gives the running scene a live timer, so that the scheduler's count of 0 below proves
    // something.
    director().runningScene()->addChild(Ticker::create(1.0f));
    director().queueKeyBack();
    director().runWhenIdle([] {});
    director().replaceSceneNextFrame([] { return Scene::create(); });
    // Clears everything at once, with no further frame: both scenes, the timer, the queued key and
    // the scene still waiting to be built.
    director().end();
    EXPECT_FALSE(director().isSceneWaiting());
    EXPECT_TRUE(homeGone);
    EXPECT_TRUE(gameGone);
    EXPECT_EQ(director().runningScene(), nullptr);
    EXPECT_EQ(director().sceneCount(), 0u);
    EXPECT_EQ(director().queuedEventCount(), 0u);
    EXPECT_EQ(Scheduler::shared().scheduledCount(), 0u);
}

TEST_F(DirectorTest, BadSceneCallsAreRefusedAndLogged) {
    LogCapture log;
    Scene* scene = runSceneWith(nullptr);
    EXPECT_FALSE(director().runWithScene(Scene::create()));
    EXPECT_FALSE(director().replaceScene(nullptr));
    EXPECT_FALSE(director().replaceScene(scene));
    EXPECT_FALSE(director().pushScene(scene));
    EXPECT_FALSE(director().popScene());
    Node* parent = Node::create();
    Scene* parented = Scene::create();
    parent->addChild(parented);
    EXPECT_FALSE(director().pushScene(parented));
    EXPECT_EQ(TransitionFade::create(-1.0f, Scene::create()), nullptr);
    EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
    // One entry for each refusal: run over a running scene, replace with null, replace with the
    // running scene, push the running scene, pop the last scene, push a scene that has a parent.
    EXPECT_EQ(log.count("petal.director"), 6u);
    EXPECT_EQ(log.count("petal.transition"), 2u);
    // A refused call must not leave a change pending; a frame would bring it out.
    director().mainLoopStep();
    EXPECT_EQ(director().runningScene(), scene);
    EXPECT_EQ(director().sceneCount(), 1u);
}

TEST_F(DirectorTest, ReplaceOrPushWithNoSceneRunsIt) {
    Scene* first = Scene::create();
    EXPECT_TRUE(director().replaceScene(first));
    EXPECT_EQ(director().runningScene(), first);
    // After end() the director can be used again, and a push onto the empty stack runs the scene
    // at once, as the replace did.
    director().end();
    Scene* second = Scene::create();
    EXPECT_TRUE(director().pushScene(second));
    EXPECT_EQ(director().runningScene(), second);
}

}  // namespace
}  // namespace petal::test
