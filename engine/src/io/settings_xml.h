// Reading and writing the settings file's XML (see petal/settings_store.h for the form).
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "petal/settings_store.h"

namespace petal::detail {

using SettingsEntries = std::map<std::string, SettingsStore::Entry, std::less<>>;

/// Parses a whole settings file into `out` (replaced). On damage returns false, leaves `out`
/// empty and describes the fault in `reason`. With `dropped`, a fault of one entry (no name, an
/// unknown element, a bad value, a key given again) only drops that entry, its description
/// appended to `dropped`; only a file that is not a <map> of elements fails.
bool parseSettingsXml(std::string_view xml, SettingsEntries& out, std::string& reason,
                      std::vector<std::string>* dropped = nullptr);

/// The file text for `entries`.
std::string formatSettingsXml(const SettingsEntries& entries);

/// File text of a value: "true"/"false", decimal, shortest round-trip float ("0.91", "1.0",
/// "NaN", "Infinity").
std::string boolText(bool value);
std::string intText(int value);
std::string floatText(float value);

/// True for a key the file can hold exactly: non-empty valid UTF-8, no control characters.
bool isStorableKey(std::string_view key);

}  // namespace petal::detail
