/*
 * Drives an audio engine double that plays no sound but records its calls and keeps the state a
 * real engine would have: volumes, current music, running effects and preloaded files. Accepted
 * calls become records, stamped by a clock the test can supply and passed to an observer; refused
 * ones only reach the log. The shared engine slot is tested too, with its built-in engine and a
 * recorder put in its place for a while.
 */
#include "petal/doubles/audio_recorder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "io/io_test_support.h"
#include "petal/null_audio_engine.h"

namespace petal {
namespace {

using Op = AudioOperation;

TEST(AudioRecorderTest, RecordsEveryCallWithTheClockTime) {
    double now = 0.0;
    // The clock captures the variable by reference, so assigning to it moves the time of the
    // records that follow.
    AudioRecorder recorder([&] { return now; });
    std::vector<AudioRecord> observed;
    recorder.setObserver([&](const AudioRecord& record) { observed.push_back(record); });

    now = 1.5;
    recorder.playMusic("BG.ogg", true);
    recorder.setMusicVolume(10.0f);
    now = 2.0;
    const unsigned click = recorder.playEffect("Button.ogg");
    const unsigned voice = recorder.playEffect("Wow.ogg", true);
    recorder.setEffectsVolume(0.0f);
    now = 3.25;
    recorder.stopEffect(click);
    recorder.preloadEffect("Partical.ogg");
    recorder.stopAllEffects();
    recorder.stopMusic();

    EXPECT_EQ(click, 1u);
    EXPECT_EQ(voice, 2u);
    // The fields are time, operation, file, volume, effect id and loop flag. The volume is the one
    // in force for that channel once the call is done: playMusic has 1.0 because the change to 10
    // comes after it, stopMusic has 10.0, and stopEffect has 0.0 because the effects were muted at
    // 2.0. The id stays 0 where no single effect is meant.
    const std::vector<AudioRecord> expected = {
        {1.5, Op::PlayMusic, "BG.ogg", 1.0f, 0, true},
        {1.5, Op::SetMusicVolume, "", 10.0f, 0, false},
        {2.0, Op::PlayEffect, "Button.ogg", 1.0f, 1, false},
        {2.0, Op::PlayEffect, "Wow.ogg", 1.0f, 2, true},
        {2.0, Op::SetEffectsVolume, "", 0.0f, 0, false},
        {3.25, Op::StopEffect, "", 0.0f, 1, false},
        {3.25, Op::PreloadEffect, "Partical.ogg", 0.0f, 0, false},
        {3.25, Op::StopAllEffects, "", 0.0f, 0, false},
        {3.25, Op::StopMusic, "", 10.0f, 0, false},
    };
    EXPECT_EQ(recorder.records(), expected);
    EXPECT_EQ(observed, expected);
    EXPECT_STREQ(audioOperationName(Op::SetEffectsVolume), "setEffectsVolume");
    recorder.clearRecords();
    EXPECT_TRUE(recorder.records().empty());
    EXPECT_EQ(recorder.musicVolume(), 10.0f);  // state outlives the records
}

TEST(AudioRecorderTest, TracksWhatASoundCardWouldBeDoing) {
    AudioRecorder recorder;
    EXPECT_EQ(recorder.musicVolume(), 1.0f);
    EXPECT_EQ(recorder.effectsVolume(), 1.0f);
    EXPECT_FALSE(recorder.isMusicPlaying());

    recorder.playMusic("BG.ogg", true);
    EXPECT_TRUE(recorder.isMusicPlaying());
    EXPECT_TRUE(recorder.isMusicLooping());
    EXPECT_EQ(recorder.musicFile(), "BG.ogg");
    // Starting other music replaces both the file and the loop flag without a stop in between.
    recorder.playMusic("Other.ogg", false);
    EXPECT_EQ(recorder.musicFile(), "Other.ogg");
    EXPECT_FALSE(recorder.isMusicLooping());
    recorder.stopMusic();
    EXPECT_FALSE(recorder.isMusicPlaying());
    // Stopping clears the playing state but keeps the name of the last file.
    EXPECT_EQ(recorder.musicFile(), "Other.ogg");

    const unsigned a = recorder.playEffect("a.ogg");
    const unsigned b = recorder.playEffect("b.ogg");
    const unsigned c = recorder.playEffect("c.ogg");
    EXPECT_EQ(recorder.playingEffects(), (std::vector<unsigned>{a, b, c}));
    recorder.stopEffect(b);
    recorder.stopEffect(b);    // already stopped: recorded, no change
    recorder.stopEffect(999);  // never played: recorded, no change
    EXPECT_EQ(recorder.playingEffects(), (std::vector<unsigned>{a, c}));
    EXPECT_EQ(recorder.effectFile(c), "c.ogg");
    // A stopped effect loses its file name, while the running one beside it keeps its own.
    EXPECT_EQ(recorder.effectFile(b), "");
    EXPECT_FALSE(recorder.isEffectPlaying(b));
    recorder.stopAllEffects();
    EXPECT_TRUE(recorder.playingEffects().empty());
    EXPECT_GT(recorder.playEffect("d.ogg"), c);  // ids are not reused

    recorder.preloadEffect("Button.ogg");
    EXPECT_TRUE(recorder.isPreloaded("Button.ogg"));
    // This file was played as music above, which does not count as preloading it.
    EXPECT_FALSE(recorder.isPreloaded("Other.ogg"));
    // Volumes pass through as given; clamping is the sound card's business.
    recorder.setMusicVolume(10.0f);
    recorder.setEffectsVolume(-3.0f);
    EXPECT_EQ(recorder.musicVolume(), 10.0f);
    EXPECT_EQ(recorder.effectsVolume(), -3.0f);
}

TEST(AudioRecorderTest, RefusedCallsAreLoggedAndChangeNothing) {
    AudioRecorder recorder;
    recorder.playMusic("BG.ogg", true);
    recorder.setMusicVolume(10.0f);
    // Two accepted calls stand in the records here; the count must still be the same after the six
    // refused ones.
    const size_t before = recorder.records().size();
    // The capture starts after the accepted calls, so the six lines counted below belong to the
    // refused calls alone.
    test::LogCapture log;
    recorder.playMusic("", true);
    // Id 0 means that nothing was started, which is why real ids begin at 1 and why stopEffect(0)
    // is refused, while an unknown id such as 999 is recorded.
    EXPECT_EQ(recorder.playEffect(""), 0u);
    recorder.preloadEffect("");
    recorder.setMusicVolume(std::nanf(""));
    recorder.setEffectsVolume(std::nanf(""));
    recorder.stopEffect(0);
    EXPECT_EQ(recorder.records().size(), before);
    EXPECT_EQ(recorder.musicFile(), "BG.ogg");
    // NaN equals nothing, itself included, so this comparison would fail if the refused volume had
    // been stored.
    EXPECT_EQ(recorder.musicVolume(), 10.0f);
    EXPECT_EQ(recorder.effectsVolume(), 1.0f);
    EXPECT_EQ(log.lines().size(), 6u) << log.dump();
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.audio", {"playEffect", "empty file name"}));
    EXPECT_TRUE(log.has(LogLevel::Warning, "petal.audio", {"setMusicVolume", "NaN"}));
}

TEST(AudioEngineTest, SharedEngineIsNullUntilARunnerSetsOne) {
    AudioEngine& builtIn = AudioEngine::shared();
    EXPECT_NE(dynamic_cast<NullAudioEngine*>(&builtIn), nullptr);
    builtIn.setMusicVolume(0.0f);
    EXPECT_EQ(builtIn.musicVolume(), 0.0f);
    const unsigned first = builtIn.playEffect("Button.ogg");
    EXPECT_NE(first, 0u);
    EXPECT_NE(builtIn.playEffect("Button.ogg"), first);
    // The built-in engine outlives this test, so its volume goes back to 1 for whoever uses it
    // next.
    builtIn.setMusicVolume(1.0f);

    AudioRecorder recorder;
    // setShared returns the engine it replaces, which lets the caller check or restore it.
    EXPECT_EQ(AudioEngine::setShared(&recorder), &builtIn);
    AudioEngine::shared().playEffect("Button.ogg");
    EXPECT_EQ(recorder.records().size(), 1u);
    // Null brings the built-in engine back. This has to happen before the recorder, a local, goes
    // out of scope, or the shared slot would point at a destroyed object.
    EXPECT_EQ(AudioEngine::setShared(nullptr), &recorder);
    EXPECT_EQ(&AudioEngine::shared(), &builtIn);
}

// The records are a window of the newest calls, bounded by twice the limit, the count whole.
TEST(AudioRecorderTest, KeepsABoundedWindowOfTheNewestRecords) {
    AudioRecorder recorder;
    recorder.setRecordLimit(3);
    std::vector<std::string> seen;
    recorder.setObserver([&](const AudioRecord& record) { seen.push_back(record.file); });
    for (int i = 0; i < 20; ++i) {
        recorder.playEffect("e" + std::to_string(i) + ".ogg");
        // With a limit of 3 the window may grow to 6 before old records go, yet it holds at least
        // the newest 3 once that many calls were made.
        ASSERT_LE(recorder.records().size(), 6u);
        ASSERT_GE(recorder.records().size(), std::min<size_t>(3, static_cast<size_t>(i) + 1));
        // What is kept is the newest calls, in order.
        const size_t kept = recorder.records().size();
        for (size_t k = 0; k < kept; ++k) {
            // Counts back from the newest call: with i at 9 and 4 records kept, k = 0 gives 9 + 1
            // - 4, so e6.ogg, and k = 3 gives e9.ogg. The cast keeps the arithmetic signed.
            EXPECT_EQ(recorder.records()[k].file,
                      "e" + std::to_string(i + 1 - static_cast<int>(kept - k)) + ".ogg");
        }
    }
    // The count and the observer cover all 20 calls, including those whose records were dropped.
    EXPECT_EQ(recorder.recordCount(), 20u);
    EXPECT_EQ(seen.size(), 20u);
    recorder.setRecordLimit(1);
    // Lowering the limit trims at once, without waiting for another call: at least 3 records were
    // held, and now at most twice 1 remain, the newest still last.
    EXPECT_LE(recorder.records().size(), 2u);
    EXPECT_EQ(recorder.records().back().file, "e19.ogg");
    recorder.clearRecords();
    // Clearing resets the running count as well as the window.
    EXPECT_EQ(recorder.recordCount(), 0u);
}

}  // namespace
}  // namespace petal
