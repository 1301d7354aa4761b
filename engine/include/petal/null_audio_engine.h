// petal/null_audio_engine.h - an audio engine that plays nothing.
//
// Keeps the volumes it is given (so a get after a set answers as the game expects) and hands out
// increasing effect ids; it logs only refused calls. The shared engine until a runner sets one.
#pragma once

#include "petal/audio_engine.h"

namespace petal {

class NullAudioEngine : public AudioEngine {
  public:
    // AudioEngine calls; see petal/audio_engine.h.
    void playMusic(std::string_view file, bool loop) override;
    void stopMusic() override {}
    float musicVolume() const override { return musicVolume_; }
    void setMusicVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;
    unsigned playEffect(std::string_view file, bool loop = false) override;
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void preloadEffect(std::string_view file) override;

  private:
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned lastId_ = 0;
};

}  // namespace petal
