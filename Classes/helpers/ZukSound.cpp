/*
 * Forwards sound calls to the shared audio engine and keeps no state; a null file or the id 0
 * stops here, so the 0 from a refused playEffect can go straight to stopEffect.
 */
#include "helpers/ZukSound.h"

#include "petal/audio_engine.h"
#include "petal/log.h"

unsigned ZukSound::playEffect(const char* file) {
    if (file == nullptr) {
        petal::logWarning("ZukSound", "playEffect: no file given");
        return 0;
    }
    return petal::AudioEngine::shared().playEffect(file, false);
}

void ZukSound::stopEffect(unsigned id) {
    if (id != 0) {
        petal::AudioEngine::shared().stopEffect(id);
    }
}

void ZukSound::stopAllEffects() {
    petal::AudioEngine::shared().stopAllEffects();
}

void ZukSound::applyMusicVolume(float volume) {
    petal::AudioEngine::shared().setMusicVolume(volume);
}

void ZukSound::applyEffectsVolume(float volume) {
    petal::AudioEngine::shared().setEffectsVolume(volume);
}
