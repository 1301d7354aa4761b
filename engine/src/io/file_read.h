// Whole-file reading with the reason for a failure, for callers that must tell "missing" from
// "unreadable" (the settings store treats them differently).
#pragma once

#include <string>

namespace petal::detail {

enum class ReadStatus { Ok, Missing, Failed };

/// Reads the regular file at `path` into `out` (replaced). On failure `out` is empty and
/// `reason` (if given) holds the system's message.
ReadStatus readWholeFile(const std::string& path, std::string& out, std::string* reason = nullptr);

}  // namespace petal::detail
