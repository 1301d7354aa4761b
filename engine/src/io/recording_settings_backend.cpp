/*
 * Stands in for a host's settings storage by keeping typed values in a map and logging the calls
 * made through the backend interface as lines of text. Reads go through find and writes through
 * put, while the host functions change the map directly, without a log line and regardless of the
 * failing state. flush copies the map to a second one, so that values set and values flushed can
 * be told apart.
 */
#include "petal/doubles/recording_settings_backend.h"

#include "io/settings_xml.h"

namespace petal {

const RecordingSettingsBackend::Value* RecordingSettingsBackend::find(std::string_view key,
                                                                      SettingType type,
                                                                      bool* found) {
    // Logged before the lookup, so a miss is recorded as well; reading an int named lives gives
    // "getInt lives".
    calls_.push_back(std::string("get") +
                     (type == SettingType::Bool  ? "Bool "
                      : type == SettingType::Int ? "Int "
                                                 : "Float ") +
                     std::string(key));
    const auto place = values_.find(key);
    // An entry of another type counts as not found, with no conversion: getFloat on a stored int
    // gives 0.0f and sets *found to false. `found` must not be null.
    const Value* value =
        place != values_.end() && place->second.type == type ? &place->second : nullptr;
    *found = value != nullptr;
    return value;
}

bool RecordingSettingsBackend::getBool(std::string_view key, bool* found) {
    const Value* value = find(key, SettingType::Bool, found);
    return value != nullptr && value->boolValue;
}

int RecordingSettingsBackend::getInt(std::string_view key, bool* found) {
    const Value* value = find(key, SettingType::Int, found);
    return value != nullptr ? value->intValue : 0;
}

float RecordingSettingsBackend::getFloat(std::string_view key, bool* found) {
    const Value* value = find(key, SettingType::Float, found);
    return value != nullptr ? value->floatValue : 0.0f;
}

// Unlike find, this reports an entry of any type, including Other, which no getter can return.
std::optional<SettingType> RecordingSettingsBackend::storedType(std::string_view key) {
    calls_.push_back("storedType " + std::string(key));
    const auto place = values_.find(key);
    return place != values_.end() ? std::optional(place->second.type) : std::nullopt;
}

bool RecordingSettingsBackend::put(std::string_view key, Value value, std::string call) {
    // The attempt is logged even when failing_ then makes it return false with the map unchanged.
    calls_.push_back(std::move(call));
    if (failing_) {
        return false;
    }
    // Replaces the whole value, so setting a key with another type changes its type.
    values_.insert_or_assign(std::string(key), value);
    return true;
}

bool RecordingSettingsBackend::setBool(std::string_view key, bool value) {
    return put(key, {.type = SettingType::Bool, .boolValue = value},
               "setBool " + std::string(key) + " " + detail::boolText(value));
}

bool RecordingSettingsBackend::setInt(std::string_view key, int value) {
    return put(key, {.type = SettingType::Int, .intValue = value},
               "setInt " + std::string(key) + " " + detail::intText(value));
}

bool RecordingSettingsBackend::setFloat(std::string_view key, float value) {
    return put(key, {.type = SettingType::Float, .floatValue = value},
               "setFloat " + std::string(key) + " " + detail::floatText(value));
}

bool RecordingSettingsBackend::flush() {
    calls_.push_back("flush");
    if (failing_) {
        return false;
    }
    // Copied only on success, so a failed flush leaves the previous snapshot.
    flushed_ = values_;
    return true;
}

void RecordingSettingsBackend::hostSetBool(std::string_view key, bool value) {
    values_.insert_or_assign(std::string(key),
                             Value{.type = SettingType::Bool, .boolValue = value});
}

void RecordingSettingsBackend::hostSetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), Value{.type = SettingType::Int, .intValue = value});
}

void RecordingSettingsBackend::hostSetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key),
                             Value{.type = SettingType::Float, .floatValue = value});
}

void RecordingSettingsBackend::hostSetOther(std::string_view key) {
    values_.insert_or_assign(std::string(key), Value{.type = SettingType::Other});
}

void RecordingSettingsBackend::hostRemove(std::string_view key) {
    if (const auto place = values_.find(key); place != values_.end()) {
        values_.erase(place);
    }
}

}  // namespace petal
