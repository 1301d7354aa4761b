// petal/property_list.h - reading and writing XML property lists.
//
// Reads the XML form: a <plist> root holding one value, values being <dict> (alternating <key>
// and value), <array>, <string>, <integer>, <real>, <true/>, <false/>, <data> (base64, decoded
// to bytes) and <date> (kept as text). See petal/plist_value.h for the tree and its conversions.
//
// Malformed input gives an error naming the line ("line 7: <key> without a value in <dict>")
// and a null root; nothing crashes, and containers nested deeper than kPlistMaxDepth are an error
// rather than a deep recursion. Of two entries with the same key in a <dict> the last wins.
// Binary property lists are not read. Every failure is also logged under "petal.plist".
//
// The writer produces the same XML form, tab-indented, dictionary keys sorted.
#pragma once

#include <string>
#include <string_view>

#include "petal/plist_value.h"

namespace petal {

/// Deepest nesting of arrays and dictionaries read or written (the root container is depth 1).
inline constexpr int kPlistMaxDepth = 256;

/// Result of a read: the root value, or an error.
struct PlistReadResult {
    /// The root value; null when the read failed.
    PlistValue root;
    /// Empty on success, else "line N: what is wrong" (no line part when the file is unreadable).
    std::string error;
    /// Line of the fault (1-based), 0 when none or unknown.
    int line = 0;

    bool ok() const { return error.empty(); }
};

/// Reads a property list from XML text in memory.
PlistReadResult parsePropertyList(std::string_view xml);

/// Reads a property list file through FileUtils::shared() (asset name or allowed absolute path).
PlistReadResult loadPropertyList(std::string_view nameOrPath);

/// XML text of `root`; empty (with a log line) when the tree nests deeper than kPlistMaxDepth or
/// a string or key holds a NUL character, which XML cannot carry.
std::string formatPropertyList(const PlistValue& root);

/// Writes `root` through FileUtils::shared().writeText (writable directory, atomic).
bool savePropertyList(std::string_view nameOrPath, const PlistValue& root);

}  // namespace petal
