// json_line.h - the fields of one JSON object, built one at a time, for the runners' trace.
//
// Strings are escaped for JSON: quotes, backslashes and control characters, and bytes that are
// not valid UTF-8 become U+FFFD, so outside text (log lines, host arguments) can never break a
// line. Numbers that are not finite are written as null. Keys are the caller's own constant
// names and are written as given. The braces are added by whoever writes the line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace runner {

/// Appends `text` to `out` as a quoted JSON string.
void appendJsonString(std::string& out, std::string_view text);

class JsonLine {
  public:
    /// Adds "key":"value".
    JsonLine& addString(std::string_view key, std::string_view value);
    /// Adds "key":number, in the shortest form that reads back to the same double.
    JsonLine& addNumber(std::string_view key, double value);
    /// Adds "key":integer.
    JsonLine& addInteger(std::string_view key, long long value);
    /// Adds "key":true or false.
    JsonLine& addBool(std::string_view key, bool value);
    /// Adds "key":["a","b",...].
    JsonLine& addStrings(std::string_view key, const std::vector<std::string>& values);

    /// The fields so far, comma-separated, without braces; empty when none was added.
    const std::string& fields() const { return fields_; }

  private:
    void addKey(std::string_view key);

    std::string fields_;
};

}  // namespace runner
