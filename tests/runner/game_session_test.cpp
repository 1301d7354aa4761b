// A game session played in this process, without a GL context: what a relaunch (the monkey's
// new process after the app finished) starts from.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/game_session.h"
#include "headless/design_touch.h"
#include "petal/audio_engine.h"
#include "petal/clock.h"
#include "petal/director.h"
#include "petal/doubles/audio_recorder.h"
#include "petal/message_box.h"
#include "runner/runner_test_support.h"
#include "state/NailDesignState.h"
#include "state/SharedState.h"

namespace runner {
namespace {

constexpr int kFramesPerSecond = 60;

class GameSessionTest : public ::testing::Test {
  protected:
    static GameSessionDesc desc(const test::ScratchDir& scratch) {
        GameSessionDesc desc;
        desc.assetDirectory = test::kAssets;
        desc.dataDirectory = scratch / "data";
        return desc;
    }

    GameSessionTest()
        : audio_([] { return petal::Director::shared().totalTime(); }),
          session_(desc(scratch_), audio_, std::make_unique<petal::FixedClock>(kFramesPerSecond)) {}

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(session_.start(nullptr, &error)) << error;
        session_.runFrame();
    }

    void tap(petal::Vec2 design) {
        queueDesignTouch(session_, petal::TouchPhase::Began, design);
        session_.runFrame();
        queueDesignTouch(session_, petal::TouchPhase::Ended, design);
        session_.runFrame();
    }
    void wait(double seconds) { session_.runFrames(static_cast<int>(seconds * kFramesPerSecond)); }

    // From the splash screen to the home screen with its buttons in place.
    void goHome() {
        tap({398, 177});
        wait(6);
        ASSERT_EQ(session_.screenName(), "HomeScreen");
    }

    test::ScratchDir scratch_;
    petal::AudioRecorder audio_;
    GameSession session_;
};

// A runner prepares the session while its GL driver loads: everything but the renderer and
// the launch, once; the start then launches, and only once.
TEST(GameSessionPrepareTest, PreparesWithoutLaunchingThenStartsOnce) {
    test::ScratchDir scratch;
    petal::AudioRecorder audio([] { return petal::Director::shared().totalTime(); });
    GameSessionDesc desc;
    desc.assetDirectory = test::kAssets;
    desc.dataDirectory = scratch / "data";
    GameSession session(desc, audio, std::make_unique<petal::FixedClock>(kFramesPerSecond));
    std::string error;
    ASSERT_TRUE(session.prepare(&error)) << error;
    EXPECT_TRUE(session.prepare(&error)) << "a second time does nothing";
    EXPECT_FALSE(session.isStarted());
    EXPECT_EQ(session.launchCount(), 0);
    EXPECT_EQ(&petal::AudioEngine::shared(), &audio);
    EXPECT_TRUE(std::filesystem::is_directory(desc.dataDirectory));
    ASSERT_TRUE(session.start(nullptr, &error)) << error;
    EXPECT_EQ(session.launchCount(), 1);
    session.runFrame();
    EXPECT_EQ(session.screenName(), "SplashActivity");
    EXPECT_FALSE(session.start(nullptr, &error));
    EXPECT_EQ(error, "the session has started already");
    EXPECT_EQ(session.launchCount(), 1);
}

// A message box is traced and logged, then handed to the runner (the window shows it as a
// dialog); after the session it goes back to the engine's default.
TEST(GameSessionMessageBoxTest, MessageBoxesReachTheRunnerAfterTheTraceAndTheLog) {
    test::ScratchDir scratch;
    petal::AudioRecorder audio([] { return petal::Director::shared().totalTime(); });
    std::vector<std::string> shown;
    GameSessionDesc desc;
    desc.assetDirectory = test::kAssets;
    desc.dataDirectory = scratch / "data";
    desc.tracePath = scratch / "trace.jsonl";
    desc.showMessageBox = [&shown](const std::string& text, const std::string& title) {
        shown.push_back(title + ": " + text);
    };
    {
        GameSession session(desc, audio, std::make_unique<petal::FixedClock>(kFramesPerSecond));
        std::string error;
        ASSERT_TRUE(session.start(nullptr, &error)) << error;
        petal::showMessageBox("Your picture is saved", "Picture saved");
        EXPECT_EQ(shown, std::vector<std::string>{"Picture saved: Your picture is saved"});
        ASSERT_TRUE(session.closeTrace());
    }
    const std::vector<std::string> trace = test::readLines(scratch / "trace.jsonl");
    EXPECT_EQ(test::linesWith(trace, {R"("ev":"messagebox","title":"Picture saved")"}).size(), 1u);
    petal::showMessageBox("after the session", "Later");
    EXPECT_EQ(shown.size(), 1u);
}

// The sound switch turned off leaves both volumes at 0 in the audio engine; the relaunch after
// the back key finished the app starts like a new process: nothing plays, both volumes are a
// fresh engine's again, so the new splash's first sounds are heard.
TEST_F(GameSessionTest, RelaunchAfterTheSoundWasSwitchedOffRestoresTheVolumes) {
    const petal::AudioRecorder fresh;
    goHome();
    tap({90, 120});  // the settings panel
    wait(1.2);
    tap({205, 120});  // the sound switch: off
    wait(0.1);
    ASSERT_EQ(is_Sound_on, 0);
    ASSERT_EQ(audio_.musicVolume(), 0.0f);
    ASSERT_EQ(audio_.effectsVolume(), 0.0f);
    ASSERT_TRUE(audio_.isMusicPlaying());

    session_.queueKeyBack();
    session_.runFrame();
    ASSERT_TRUE(session_.host().finishRequested());
    audio_.clearRecords();
    session_.relaunch();

    EXPECT_EQ(session_.launchCount(), 2);
    EXPECT_FALSE(session_.host().finishRequested());
    EXPECT_EQ(audio_.musicVolume(), fresh.musicVolume());
    EXPECT_EQ(audio_.effectsVolume(), fresh.effectsVolume());
    EXPECT_FALSE(audio_.isMusicPlaying());
    EXPECT_TRUE(audio_.playingEffects().empty());
    EXPECT_EQ(is_Sound_on, 1);

    // The splash's play picture: whatever it plays, it plays at a heard volume.
    audio_.clearRecords();
    goHome();
    bool played = false;
    for (const petal::AudioRecord& record : audio_.records()) {
        if (record.operation == petal::AudioOperation::PlayEffect ||
            record.operation == petal::AudioOperation::PlayMusic) {
            EXPECT_GT(record.volume, 0.0f) << record.file << " plays silently";
            played = true;
        }
    }
    EXPECT_TRUE(played);
    EXPECT_GT(audio_.effectsVolume(), 0.0f);
}

// The relaunch resets the game's shared variables and the nail design state with them.
TEST_F(GameSessionTest, RelaunchStartsTheSharedStateOver) {
    goHome();
    Selected_BG = 4;
    Selected_Nail_Shape = 9;
    selected_finger_for_paint = 3;
    isOpenMore = 1;
    session_.relaunch();
    EXPECT_EQ(Selected_BG, 1);
    EXPECT_EQ(Selected_Nail_Shape, 1);
    EXPECT_EQ(selected_finger_for_paint, 1);
    EXPECT_EQ(isOpenMore, 0);
    EXPECT_EQ(session_.screenName(), "SplashActivity");
}

// A long session must not grow by what the runner's doubles remember: the audio recorder and the
// simulated host keep a bounded window of their newest calls, while the trace, which observes
// each call as it is made, still has every one.
TEST(GameSessionLongRunTest, TheRecordedCallsStayBoundedWhileTheTraceHasEveryOne) {
    test::ScratchDir scratch;
    petal::AudioRecorder audio([] { return petal::Director::shared().totalTime(); });
    constexpr size_t kLimit = 4;
    audio.setRecordLimit(kLimit);
    GameSessionDesc desc;
    desc.assetDirectory = test::kAssets;
    desc.dataDirectory = scratch / "data";
    desc.tracePath = scratch / "trace.jsonl";
    size_t audioCalls = 0;
    size_t screensSent = 0;
    {
        GameSession session(desc, audio, std::make_unique<petal::FixedClock>(kFramesPerSecond));
        audio.setObserver([&](const petal::AudioRecord& record) {
            ++audioCalls;
            session.traceAudio(record);
        });
        session.host().bridge().setCallLimit(kLimit);
        std::string error;
        ASSERT_TRUE(session.start(nullptr, &error)) << error;
        // Splash to home and back to a new launch, over and over.
        for (int round = 0; round < 24; ++round) {
            session.runFrame();
            queueDesignTouch(session, petal::TouchPhase::Began, {398, 177});
            session.runFrame();
            queueDesignTouch(session, petal::TouchPhase::Ended, {398, 177});
            session.runFrames(6 * kFramesPerSecond);
            ASSERT_EQ(session.screenName(), "HomeScreen");
            session.relaunch();
            ASSERT_LE(audio.records().size(), 2 * kLimit);
            ASSERT_LE(session.host().bridge().calls().size(), 2 * kLimit);
        }
        audio.setObserver({});
        const petal::SimulatedHost& host = session.host().bridge();
        screensSent = host.countCalls("sendScreen");
        EXPECT_GT(screensSent, 2 * kLimit) << "the run makes more calls than are kept";
        ASSERT_TRUE(session.closeTrace());
    }
    EXPECT_GT(audio.recordCount(), 4 * kLimit);
    EXPECT_EQ(audio.recordCount(), audioCalls);
    EXPECT_GE(audio.records().size(), kLimit);
    EXPECT_LE(audio.records().size(), 2 * kLimit);
    const std::vector<std::string> trace = test::readLines(scratch / "trace.jsonl");
    EXPECT_EQ(test::linesWith(trace, {R"("ev":"audio")"}).size(), audioCalls);
    EXPECT_EQ(test::linesWith(trace, {R"("ev":"analytics")"}).size(), screensSent);
}

}  // namespace
}  // namespace runner
