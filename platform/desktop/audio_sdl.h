// audio_sdl.h - real sound for the desktop runner, through SDL2_mixer.
//
// One music track (Mix_Music, looping when asked) and effects on mixer channels, each play
// given a new nonzero id so stopEffect stops that play only (a channel reused by a later effect
// is left alone). Files are read by asset name through petal::FileUtils (so from an archive
// too) and handed to the mixer from memory; each effect file is decoded once and kept, and the
// music's bytes are kept while it plays (the mixer decodes music as it goes). Volumes follow
// petal/audio_engine.h: the value given is kept and returned as given, and reaches the mixer as
// volume x MIX_MAX_VOLUME, clamped to 0..MIX_MAX_VOLUME, so 1.0 is the mixer's maximum and the
// game's 10 is the maximum too.
//
// Failures never stop the game: a file that is missing or cannot be decoded is logged once
// (Warning under "petal.audio") and plays nothing (playEffect returns 0); without a sound device
// the engine opens silent, keeps the volumes and hands out ids, and one Warning says the game
// plays silently (what the sound libraries print on standard error while looking for a device
// is dropped then; it is let through when a device opens).
// Refused like every engine: an empty file name or a NaN volume (logged, state unchanged).
//
// Not thread-safe: call from the director's thread. SDL's audio subsystem is started and
// stopped by the engine itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "petal/audio_engine.h"
#include "petal/doubles/audio_recorder.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace runner {

class SdlAudioEngine : public petal::AudioEngine {
  public:
    /// Sees every accepted call, as an AudioRecorder would record it.
    using Observer = std::function<void(const petal::AudioRecord& record)>;
    /// Current time in seconds, for the records.
    using TimeSource = std::function<double()>;
    /// Mixer channels for effects.
    static constexpr int kChannels = 32;

    /// Opens the default sound device; silent (logged) when there is none.
    explicit SdlAudioEngine(TimeSource time = {});
    ~SdlAudioEngine() override;
    SdlAudioEngine(const SdlAudioEngine&) = delete;
    SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

    /// True when a sound device is open.
    bool isOpen() const { return open_; }
    /// The mixer volume for an engine volume: clamp(volume, 0, 1) x MIX_MAX_VOLUME, rounded.
    static int mixerVolume(float volume);

    void playMusic(std::string_view file, bool loop) override;
    void stopMusic() override;
    float musicVolume() const override { return musicVolume_; }
    void setMusicVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;
    unsigned playEffect(std::string_view file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(std::string_view file) override;

    /// Installs `observer` (empty: none).
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    /// True while the mixer plays music.
    bool isMusicPlaying() const;
    /// True while effect `id` is still sounding.
    bool isEffectPlaying(unsigned id) const;
    /// The volumes the mixer has now (0..MIX_MAX_VOLUME); -1 without a device.
    int mixerMusicVolume() const;
    int mixerEffectsVolume() const;

  private:
    Mix_Chunk* chunkFor(const std::string& file);
    void record(petal::AudioOperation operation, std::string_view file, float volume, unsigned id,
                bool loop);

    TimeSource time_;
    Observer observer_;
    bool open_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned lastId_ = 0;
    Mix_Music* music_ = nullptr;
    std::vector<uint8_t> musicBytes_;  // what music_ decodes from; outlives it
    std::map<std::string, Mix_Chunk*> chunks_;
    std::set<std::string> unloadable_;  // files already reported as missing or damaged
    std::vector<unsigned> channelIds_;  // the id of the last effect started on each channel
};

}  // namespace runner
