/*
 * Turns the audio engine's calls into static calls on a Java host class, looked up through one
 * shared method table. A request that names a file or a volume is checked first, and a refused one
 * never reaches the host. What passes goes through callHost, which packs the optional file and the
 * optional single value into a JNI call. The only state written here is the two volumes last
 * accepted; a playing effect is known by the id that playEffect got from the host.
 */
#include "petal/runner/jni_audio_engine.h"

#include <climits>
#include <optional>
#include <span>

#include "audio/audio_checks.h"
#include "jni/jni_static_methods.h"
#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.audio";

// Positions in kMethods.
enum HostSoundMethod : size_t {
    // The order must match kMethods entry for entry, since the enumerator is passed as the index:
    // kPlayEffect is 4 and must find "playEffect" there.
    kPlayMusic,
    kStopMusic,
    kSetMusicVolume,
    kPreloadEffect,
    kPlayEffect,
    kStopEffect,
    kStopAllEffects,
    kSetEffectsVolume,
};

constexpr detail::JniMethodSpec kMethods[] = {
    {"playMusic", "(Ljava/lang/String;Z)V"},
    {"stopMusic", "()V"},
    {"setMusicVolume", "(F)V"},
    {"preloadEffect", "(Ljava/lang/String;)V"},
    {"playEffect", "(Ljava/lang/String;Z)I"},
    {"stopEffect", "(I)V"},
    {"stopAllEffects", "()V"},
    {"setEffectsVolume", "(F)V"},
};

detail::JniStaticMethods& hostSound() {
    static detail::JniStaticMethods methods(JniAudioEngine::kClassName, kMethods, kTag,
                                            "sound calls to it do nothing");
    return methods;
}

jvalue boolValue(bool flag) {
    jvalue value{};
    value.z = flag ? JNI_TRUE : JNI_FALSE;
    return value;
}

jvalue floatValue(float number) {
    jvalue value{};
    value.f = number;
    return value;
}

jvalue intValue(jint number) {
    jvalue value{};
    value.i = number;
    return value;
}

// Calls `method` of the host with `file` (when the method takes one) and then `value` (a loop
// flag, a volume, an id). The int playEffect answers, else 0; 0 too when the host lacks the
// method or threw.
jint callHost(HostSoundMethod method, std::optional<std::string_view> file,
              std::optional<jvalue> value) {
    const bool answers = method == kPlayEffect;
    // The span points into the by-value parameter `value`, which lives until this function
    // returns, so it is good for this call but must not be kept after it.
    const std::optional<jvalue> answer =
        hostSound().call(method, answers ? detail::JniReturn::Int : detail::JniReturn::Void, file,
                         value ? std::span<const jvalue>(&*value, 1) : std::span<const jvalue>());
    return answers && answer ? answer->i : 0;
}

}  // namespace

JniAudioEngine& JniAudioEngine::instance() {
    static JniAudioEngine engine;
    return engine;
}

void JniAudioEngine::playMusic(std::string_view file, bool loop) {
    if (detail::checkAudioFile("playMusic", file)) {
        callHost(kPlayMusic, file, boolValue(loop));
    }
}

void JniAudioEngine::stopMusic() {
    callHost(kStopMusic, std::nullopt, std::nullopt);
}

void JniAudioEngine::setMusicVolume(float volume) {
    if (detail::checkAudioVolume("setMusicVolume", volume)) {
        // The volume is kept whether or not the host takes it, as callHost reports no failure for
        // a void method.
        musicVolume_ = volume;
        callHost(kSetMusicVolume, std::nullopt, floatValue(volume));
    }
}

void JniAudioEngine::setEffectsVolume(float volume) {
    if (detail::checkAudioVolume("setEffectsVolume", volume)) {
        effectsVolume_ = volume;
        callHost(kSetEffectsVolume, std::nullopt, floatValue(volume));
    }
}

unsigned JniAudioEngine::playEffect(std::string_view file, bool loop) {
    if (!detail::checkAudioFile("playEffect", file)) {
        return 0;
    }
    const jint id = callHost(kPlayEffect, file, boolValue(loop));
    // Zero means no sound, so a negative id, which would become a huge unsigned number, is folded
    // into it: -1 gives 0, 7 gives 7.
    return id > 0 ? static_cast<unsigned>(id) : 0;
}

void JniAudioEngine::stopEffect(unsigned id) {
    // The id goes to Java as a signed int, so a value above INT_MAX would turn negative in the
    // cast below.
    if (id == 0 || id > static_cast<unsigned>(INT_MAX)) {
        logWarning(kTag, "stopEffect: refusing id %u (the host gives ids from 1 to %d)", id,
                   INT_MAX);
        return;
    }
    callHost(kStopEffect, std::nullopt, intValue(static_cast<jint>(id)));
}

void JniAudioEngine::stopAllEffects() {
    callHost(kStopAllEffects, std::nullopt, std::nullopt);
}

void JniAudioEngine::preloadEffect(std::string_view file) {
    if (detail::checkAudioFile("preloadEffect", file)) {
        callHost(kPreloadEffect, file, std::nullopt);
    }
}

}  // namespace petal
