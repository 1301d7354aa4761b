// Real sound through SDL2_mixer, on SDL's dummy audio driver: volumes reach the mixer clamped,
// effects are stopped by id, missing files are logged once and never crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "desktop/audio_sdl.h"
#include "petal/file_utils.h"
#include "runner/runner_test_support.h"

namespace runner {
namespace {

// Each test builds its own SdlAudioEngine in its body, after SetUp has run, so the driver variable
// is already in place when the engine opens its device.
class AudioSdlTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Sound names such as "Button.ogg" are given relative to this root. A failure here is
        // fatal, so googletest skips the test body.
        ASSERT_TRUE(petal::FileUtils::shared().setAssetRoot(test::kAssets));
    }
    // Also clears the driver names that the two tests without a device put in place of "dummy", so
    // they don't reach the next test.
    void TearDown() override { ::unsetenv("SDL_AUDIODRIVER"); }

    // googletest makes a new fixture for each test, so the line counts below start from an empty
    // capture.
    petal::test::LogCapture log_;
};

TEST_F(AudioSdlTest, VolumesMapOneToTheMixersMaximumAndClampAbove) {
    // Full volume is 128 mixer steps, so 0.5 gives 0.5 * 128 = 64. 1e30 is far beyond the range of
    // int, so the limit has to be applied before the conversion to an integer.
    const struct {
        float volume;
        int mixer;
    } cases[] = {{0.0f, 0}, {0.5f, 64}, {1.0f, 128}, {10.0f, 128}, {-2.0f, 0}, {1e30f, 128}};
    for (const auto& c : cases) {
        EXPECT_EQ(SdlAudioEngine::mixerVolume(c.volume), c.mixer) << c.volume;
    }

    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isOpen()) << log_.dump();
    audio.setMusicVolume(10.0f);
    audio.setEffectsVolume(0.5f);
    EXPECT_EQ(audio.musicVolume(), 10.0f);  // kept as given
    EXPECT_EQ(audio.mixerMusicVolume(), 128);
    EXPECT_EQ(audio.mixerEffectsVolume(), 64);

    // NaN compares false with every bound, so clamping alone can't be relied on to catch it. The
    // setter refuses it and the earlier 10.0 stays.
    audio.setMusicVolume(std::nanf(""));
    EXPECT_EQ(audio.musicVolume(), 10.0f);
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "petal.audio", {"setMusicVolume", "refused"}));
}

TEST_F(AudioSdlTest, EffectsPlayAndStopByTheirIds) {
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isOpen()) << log_.dump();
    // The same file is played twice to show that an id names one playing sound, not a file:
    // stopping the first leaves the second running.
    const unsigned first = audio.playEffect("Button.ogg", true);
    const unsigned second = audio.playEffect("Button.ogg", true);
    ASSERT_NE(first, 0u) << log_.dump();
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio.isEffectPlaying(first));
    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.stopAllEffects();
    EXPECT_FALSE(audio.isEffectPlaying(second));
    audio.stopEffect(first);  // stopping again is harmless

    audio.playMusic("BG.ogg", true);
    EXPECT_TRUE(audio.isMusicPlaying()) << log_.dump();
    audio.stopMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioSdlTest, MissingFilesAreLoggedOnceAndPlayNothing) {
    SdlAudioEngine audio;
    ASSERT_TRUE(audio.isOpen()) << log_.dump();
    EXPECT_EQ(audio.playEffect("No such sound.ogg"), 0u);
    EXPECT_EQ(audio.playEffect("No such sound.ogg"), 0u);
    // Both calls above returned 0, but only one log line may carry the file's name.
    int lines = 0;
    for (const petal::LogLine& line : log_.lines()) {
        lines += line.text.find("No such sound.ogg") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1) << log_.dump();

    audio.playMusic("BG.ogg", true);
    audio.playMusic("Missing music.ogg", true);  // replaces the music with nothing
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "petal.audio", {"Missing music.ogg"}));
    EXPECT_EQ(audio.playEffect(""), 0u);
}

TEST_F(AudioSdlTest, TheObserverSeesWhatARecorderWouldRecord) {
    // The engine takes its clock as a function. A constant 2.5 makes the time in the records exact
    // to compare.
    SdlAudioEngine audio([] { return 2.5; });
    std::vector<petal::AudioRecord> records;
    audio.setObserver([&](const petal::AudioRecord& record) { records.push_back(record); });
    audio.setEffectsVolume(10.0f);
    const unsigned id = audio.playEffect("Button.ogg");
    audio.playEffect("No such sound.ogg");  // refused: not seen
    audio.stopEffect(id);
    // Four calls follow setObserver, and the refused one leaves no record. The assertion is fatal
    // because the lines below index up to records[2].
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].operation, petal::AudioOperation::SetEffectsVolume);
    EXPECT_EQ(records[1].operation, petal::AudioOperation::PlayEffect);
    EXPECT_EQ(records[1].file, "Button.ogg");
    // The record carries the volume as the caller set it, not the mixer's clamped 128.
    EXPECT_EQ(records[1].volume, 10.0f);
    EXPECT_EQ(records[1].id, id);
    EXPECT_EQ(records[1].time, 2.5);
    EXPECT_EQ(records[2].operation, petal::AudioOperation::StopEffect);
}

TEST_F(AudioSdlTest, WithoutASoundDeviceItStaysSilentButWorks) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioEngine audio;
    EXPECT_FALSE(audio.isOpen());
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "petal.audio", {"no sound"})) << log_.dump();
    audio.setMusicVolume(10.0f);
    EXPECT_EQ(audio.musicVolume(), 10.0f);
    // -1 means there is no mixer to ask, which keeps it apart from 0, a real volume.
    EXPECT_EQ(audio.mixerMusicVolume(), -1);
    // Without a device a playable effect still gets a nonzero id; 0 is what a missing file or
    // empty name returns.
    EXPECT_NE(audio.playEffect("Button.ogg"), 0u);
    audio.playMusic("BG.ogg", true);
    EXPECT_FALSE(audio.isMusicPlaying());
}

// ALSA writes lines of its own on standard error when it finds no device to open; the player is
// told once, in one log line, that the game plays silently.
TEST_F(AudioSdlTest, WithoutASoundCardOneLogLineSaysItPlaysSilentlyAndNothingElseIsPrinted) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    ::setenv("AUDIODEV", "nailart_no_such_device", 1);
    test::ScratchDir scratch;
    const std::string printed = scratch / "stderr.txt";
    std::fflush(stderr);
    // Keeps the real standard error so it can be put back. The swap is made on the descriptor, so
    // it also catches text that a C library writes for itself.
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    bool open = true;
    {
        // The inner scope destroys the engine while the redirection holds, so anything printed on
        // closing is caught too.
        SdlAudioEngine audio;
        // Only stored here and checked later: a fatal assertion would return with standard error
        // still pointing at the file.
        open = audio.isOpen();
    }
    // Pushes buffered text into the file before the descriptor is switched back.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    ::unsetenv("AUDIODEV");

    EXPECT_FALSE(open);
    EXPECT_EQ(test::readFile(printed), "");
    int lines = 0;
    for (const petal::LogLine& line : log_.lines()) {
        lines += line.text.find("plays silently") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, 1) << log_.dump();
}

}  // namespace
}  // namespace runner
