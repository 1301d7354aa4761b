/*
 * Holds the one audio engine the program uses, with a silent built-in engine as the default until
 * another is set.
 */
#include "petal/audio_engine.h"

#include "petal/null_audio_engine.h"

namespace petal {
namespace {

NullAudioEngine& builtIn() {
    static NullAudioEngine engine;
    return engine;
}

AudioEngine*& current() {
    static AudioEngine* engine = &builtIn();
    return engine;
}

}  // namespace

AudioEngine& AudioEngine::shared() {
    return *current();
}

AudioEngine* AudioEngine::setShared(AudioEngine* engine) {
    AudioEngine* old = current();
    // Null brings back the built-in engine, so shared() has an object to return.
    current() = engine != nullptr ? engine : &builtIn();
    return old;
}

}  // namespace petal
