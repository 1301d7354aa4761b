// petal/runner/jni_audio_engine.h - sound played by the Java host.
//
// On a phone the host library has no sound card of its own: every AudioEngine call goes to a
// static method of org.nailstudio.engine.EngineSound,
//
//   | call                      | host method                  | JNI signature           |
//   |---------------------------|------------------------------|-------------------------|
//   | playMusic(file, loop)     | playMusic(String, boolean)   | (Ljava/lang/String;Z)V  |
//   | stopMusic()               | stopMusic()                  | ()V                     |
//   | setMusicVolume(v)         | setMusicVolume(float)        | (F)V                    |
//   | preloadEffect(file)       | preloadEffect(String)        | (Ljava/lang/String;)V   |
//   | playEffect(file, loop)    | playEffect(String, boolean)  | (Ljava/lang/String;Z)I  |
//   | stopEffect(id)            | stopEffect(int)              | (I)V                    |
//   | stopAllEffects()          | stopAllEffects()             | ()V                     |
//   | setEffectsVolume(v)       | setEffectsVolume(float)      | (F)V                    |
//
// Files are passed as the game names them (asset paths relative to the asset root, "BG.ogg"),
// volumes exactly as given (the game uses 0 and 10; the host maps them to its own range).
// playEffect answers the host's stream id; 0 (or a negative id) means not played. The volumes
// read back are the last ones set (1 at the start), whether or not the host has the method.
//
// Refused without a call into Java, logged under "petal.audio", state unchanged: an empty file
// name, a NaN volume, stopEffect(0). Each method is looked up the first time it is used; a host
// without the class gets one Warning line, a host without one of the methods one line for that
// method, and such a call does nothing (playEffect answers 0). A Java exception thrown by the
// host is cleared and logged under "petal.jni"; no local reference outlives a call.
//
// Uses the VM of JniHostBridge (set in JNI_OnLoad) from the director's thread.
#pragma once

#include "petal/audio_engine.h"

namespace petal {

class JniAudioEngine final : public AudioEngine {
  public:
    /// The JNI class path of the host's sound.
    static constexpr const char* kClassName = "org/nailstudio/engine/EngineSound";

    /// The process's one JNI audio engine.
    static JniAudioEngine& instance();

    // AudioEngine calls; see petal/audio_engine.h and the file comment.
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

  private:
    JniAudioEngine() = default;

    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace petal
