// petal/audio_engine.h - the sound interface the game calls: one music track and short effects.
//
// One piece of background music at a time, and any number of effects, each named by its asset
// file and identified by the nonzero id playEffect returns. Volumes are floats passed on exactly
// as given (the game uses 0 for off and 10 for on); an implementation that drives a sound card
// maps them to its own range. No mute state: silence is volume 0.
//
// The game calls the shared instance. The runner installs its implementation (sound card,
// recorder) with setShared; until then a null engine that plays nothing is shared.
//
// Implementations refuse an empty file name or a NaN volume with a log line under "petal.audio"
// and leave their state unchanged; playEffect then returns 0. Not thread-safe: call from the
// director's thread.
#pragma once

#include <string_view>

namespace petal {

class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    /// The engine the game uses; never null.
    static AudioEngine& shared();
    /// Makes `engine` the shared one (not owned; it must outlive its use, or be replaced
    /// first). Null restores the built-in null engine. Returns the previous one.
    static AudioEngine* setShared(AudioEngine* engine);

    // -- music --

    /// Starts `file` as background music, replacing any music playing; loops when `loop`.
    virtual void playMusic(std::string_view file, bool loop) = 0;
    /// Stops the music, if any.
    virtual void stopMusic() = 0;
    /// Music volume as last set (starts at 1).
    virtual float musicVolume() const = 0;
    /// Sets the music volume, passed on as given.
    virtual void setMusicVolume(float volume) = 0;

    // -- effects --

    /// Effects volume as last set (starts at 1).
    virtual float effectsVolume() const = 0;
    /// Sets the volume of every effect, passed on as given.
    virtual void setEffectsVolume(float volume) = 0;
    /// Starts effect `file`; returns its id (nonzero), or 0 when refused.
    virtual unsigned playEffect(std::string_view file, bool loop = false) = 0;
    /// Stops effect `id`; an id that is not playing is ignored.
    virtual void stopEffect(unsigned id) = 0;
    /// Stops every effect.
    virtual void stopAllEffects() = 0;
    /// Loads effect `file` ahead of its first play.
    virtual void preloadEffect(std::string_view file) = 0;
};

}  // namespace petal
