// petal/runner/jni_settings_backend.h - the settings kept by the Java host, in its preferences.
//
// On a phone the settings store (petal/settings_store.h) is the host's own preferences, so the
// game and the host see the same keys and neither overwrites the other's writes with a whole
// file. Installed as the shared store's backend, it calls static methods of
// org.nailstudio.engine.EnginePreferences:
//
//   | backend call            | host method                         | JNI signature            |
//   |-------------------------|-------------------------------------|--------------------------|
//   | getBool                 | getBoolean(String key, boolean def) | (Ljava/lang/String;Z)Z   |
//   | getInt                  | getInt(String key, int def)         | (Ljava/lang/String;I)I   |
//   | getFloat                | getFloat(String key, float def)     | (Ljava/lang/String;F)F   |
//   | storedType (and hasKey) | contains(String key)                | (Ljava/lang/String;)Z    |
//   | setBool                 | putBoolean(String key, boolean v)   | (Ljava/lang/String;Z)V   |
//   | setInt                  | putInt(String key, int v)           | (Ljava/lang/String;I)V   |
//   | setFloat                | putFloat(String key, float v)       | (Ljava/lang/String;F)V   |
//   | flush                   | apply()                             | ()V                      |
//
// A get answers `def` when the key is absent or holds another type (an Android host catches the
// ClassCastException), so the backend asks with two defaults when the first answer is the
// default (false then true, 0 then 1, 0.0 then 1.0): the same answer twice is the stored value.
// storedType asks contains and then the three gets that way. Keys cross as UTF-16 (any UTF-8 key
// the store accepts).
//
// hostHasMethods looks the eight methods up once; the host library installs the backend only
// when all are there, and otherwise keeps the settings in its file, after one Warning line under
// "petal.settings" naming what the host lacks. A Java exception thrown by the host is cleared and
// logged under "petal.jni"; the get then finds nothing (storedType: absent, so no wrong-type line
// follows), the set or flush answers false. No local reference outlives a call.
//
// Uses the VM of JniHostBridge (set in JNI_OnLoad) from the director's thread.
#pragma once

#include "petal/settings_backend.h"

namespace petal {

class JniSettingsBackend final : public SettingsBackend {
  public:
    /// The JNI class path of the host's preferences.
    static constexpr const char* kClassName = "org/nailstudio/engine/EnginePreferences";

    /// The process's one JNI settings backend.
    static JniSettingsBackend& instance();

    /// True when the host has every method of the table. Looked up on the first call (without a
    /// VM: false); when some are missing, that call logs one Warning naming them, and later calls
    /// answer the same without a line.
    bool hostHasMethods();

    // SettingsBackend calls; see petal/settings_backend.h and the file comment.
    bool getBool(std::string_view key, bool* found) override;
    int getInt(std::string_view key, bool* found) override;
    float getFloat(std::string_view key, bool* found) override;
    std::optional<SettingType> storedType(std::string_view key) override;
    bool setBool(std::string_view key, bool value) override;
    bool setInt(std::string_view key, int value) override;
    bool setFloat(std::string_view key, float value) override;
    bool flush() override;

  private:
    JniSettingsBackend() = default;

    enum class Lookup { Unknown, Complete, Incomplete };
    Lookup lookup_ = Lookup::Unknown;
};

}  // namespace petal
