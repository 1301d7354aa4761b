// petal/doubles/recording_settings_backend.h - a settings backend that keeps its values in memory,
// as a host's preferences do, and remembers every call.
//
// Gets and sets behave as a host's typed preferences: a key holds one type, a get of another type
// finds nothing, a set replaces the value and the type. The host's own writes (`hostSet...`) go
// into the same values without being recorded, and may store types the settings store never
// writes (`hostSetOther`: a string, a long, a set or a null). `flush` copies the values to
// `flushedValues`, what a host's apply would have made durable.
//
// Every call the store makes is recorded as a short text: "getBool KEY", "getInt KEY",
// "getFloat KEY", "storedType KEY", "setBool KEY true", "setInt KEY 4", "setFloat KEY 0.91"
// (values in the settings file's text), "flush". With `setFailing(true)` sets and flushes are
// recorded but change nothing and return false, as when the host's put threw.
//
// For tests. Not thread-safe.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "petal/settings_backend.h"

namespace petal {

class RecordingSettingsBackend : public SettingsBackend {
  public:
    /// A value as the host holds it; only the member of its type is meaningful.
    struct Value {
        SettingType type = SettingType::Bool;
        bool boolValue = false;
        int intValue = 0;
        float floatValue = 0.0f;

        bool operator==(const Value&) const = default;
    };
    using Values = std::map<std::string, Value, std::less<>>;

    // -- SettingsBackend calls: recorded, then applied to the values --

    bool getBool(std::string_view key, bool* found) override;
    int getInt(std::string_view key, bool* found) override;
    float getFloat(std::string_view key, bool* found) override;
    std::optional<SettingType> storedType(std::string_view key) override;
    bool setBool(std::string_view key, bool value) override;
    bool setInt(std::string_view key, int value) override;
    bool setFloat(std::string_view key, float value) override;
    bool flush() override;

    // -- the host's own writes: applied, not recorded --

    void hostSetBool(std::string_view key, bool value);
    void hostSetInt(std::string_view key, int value);
    void hostSetFloat(std::string_view key, float value);
    /// Stores a host type the settings store does not read (string, long, set, null).
    void hostSetOther(std::string_view key);
    void hostRemove(std::string_view key);

    /// Makes later sets and flushes fail (recorded, nothing changed, false returned).
    void setFailing(bool failing) { failing_ = failing; }

    // -- inspection --

    /// Every value now held.
    const Values& values() const { return values_; }
    /// The values as the last successful flush found them (empty before one).
    const Values& flushedValues() const { return flushed_; }
    /// Every recorded call, oldest first.
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

  private:
    const Value* find(std::string_view key, SettingType type, bool* found);
    bool put(std::string_view key, Value value, std::string call);

    Values values_;
    Values flushed_;
    std::vector<std::string> calls_;
    bool failing_ = false;
};

}  // namespace petal
