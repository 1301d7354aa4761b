/*
 * A silent engine that applies the usual argument checks and remembers volumes, so callers get the
 * same refusals and log lines without sound.
 */
#include "petal/null_audio_engine.h"

#include "audio/audio_checks.h"

namespace petal {

void NullAudioEngine::playMusic(std::string_view file, bool) {
    // The check is called for its log line; its result changes nothing here.
    detail::checkAudioFile("playMusic", file);
}

void NullAudioEngine::setMusicVolume(float volume) {
    if (detail::checkAudioVolume("setMusicVolume", volume)) {
        musicVolume_ = volume;
    }
}

void NullAudioEngine::setEffectsVolume(float volume) {
    if (detail::checkAudioVolume("setEffectsVolume", volume)) {
        effectsVolume_ = volume;
    }
}

unsigned NullAudioEngine::playEffect(std::string_view file, bool) {
    if (!detail::checkAudioFile("playEffect", file)) {
        return 0;
    }
    // Callers get a fresh nonzero id, as 0 means refused.
    lastId_ = detail::nextEffectId(lastId_);
    return lastId_;
}

void NullAudioEngine::preloadEffect(std::string_view file) {
    detail::checkAudioFile("preloadEffect", file);
}

}  // namespace petal
