// petal/settings_backend.h - where a settings store keeps its values when not in its own file.
//
// A SettingsStore (petal/settings_store.h) with a backend installed hands it every get, set and
// flush instead of using its entries and file: on a phone the backend is the host application's
// own preferences, so the game and the host read and write one set of keys and neither can undo
// the other's writes with a whole-file write of its own.
//
// The store checks everything before a backend sees it: keys are non-empty valid UTF-8 without
// control characters, floats are finite. The store also logs wrong-type reads and tells its
// change observer of accepted sets, so a backend does neither. A backend keeps the type of each
// key as the host does; a set replaces a key's value and type.
//
// Not thread-safe: called from the director's thread only.
#pragma once

#include <optional>
#include <string_view>

#include "petal/settings_store.h"

namespace petal {

class SettingsBackend {
  public:
    virtual ~SettingsBackend() = default;

    // -- reads: `*found` (never null) is true when `key` holds a value of the type asked for;
    //    otherwise (absent, or another type) it is false and the value returned is unused --

    virtual bool getBool(std::string_view key, bool* found) = 0;
    virtual int getInt(std::string_view key, bool* found) = 0;
    virtual float getFloat(std::string_view key, bool* found) = 0;
    /// The type `key` is stored with, `Other` for a host's type the store does not read (string,
    /// long, set, null); nullopt when absent.
    virtual std::optional<SettingType> storedType(std::string_view key) = 0;

    // -- writes: true when the host took the value (false after a failure it reported itself) --

    virtual bool setBool(std::string_view key, bool value) = 0;
    virtual bool setInt(std::string_view key, int value) = 0;
    virtual bool setFloat(std::string_view key, float value) = 0;
    /// Makes the writes so far durable (it may finish after returning, as a host's apply does).
    virtual bool flush() = 0;
};

}  // namespace petal
