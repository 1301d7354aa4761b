/*
 * Builds the inside of a JSON object as text. Each add method has addKey write the separator and
 * the quoted key, then appends its value to fields_ and returns the line for chaining. Strings and
 * keys share appendJsonString, which asks utf8SequenceLength at each non-ASCII byte whether to
 * copy a sequence or replace the byte.
 */
#include "common/json_line.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace runner {
namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and values past U+10FFFF count as invalid).
size_t utf8SequenceLength(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    const uint8_t lead = byte(i);
    size_t length = 0;
    uint32_t min = 0;
    uint32_t value = 0;
    // Bytes 0x80 to 0xc1 cannot lead: they are continuation bytes or could start only overlong
    // forms. Leads from 0xf5 up would pass U+10FFFF.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2, min = 0x80, value = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3, min = 0x800, value = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4, min = 0x10000, value = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop could read past
    // it.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xc0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds six bits: e2 82 ac gives 0x2, then 0x82, then 0x20ac.
        value = (value << 6) | (byte(i + k) & 0x3fu);
    }
    // e0 80 80 decodes to 0, below the three-byte minimum 0x800, and ed a0 80 to the surrogate
    // 0xd800.
    if (value < min || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) {
        return 0;
    }
    return length;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<uint8_t>(text[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    // The escape is six characters and a terminator, so it fits the eight bytes.
                    if (c < 0x20 || c == 0x7f) {
                        char escaped[8];
                        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                        out += escaped;
                    } else {
                        out += static_cast<char>(c);
                    }
            }
            ++i;
            continue;
        }
        const size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            // Skipping a single byte lets a valid character right after the bad one survive; a
            // cut-off e2 82 becomes two replacements.
            out += "\\ufffd";
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    out += '"';
}

// Text already in fields_ means a member came before, so a comma is due. Repeated keys are not
// merged.
void JsonLine::addKey(std::string_view key) {
    if (!fields_.empty()) {
        fields_ += ',';
    }
    appendJsonString(fields_, key);
    fields_ += ':';
}

JsonLine& JsonLine::addString(std::string_view key, std::string_view value) {
    addKey(key);
    appendJsonString(fields_, value);
    return *this;
}

JsonLine& JsonLine::addNumber(std::string_view key, double value) {
    addKey(key);
    if (!std::isfinite(value)) {
        fields_ += "null";
        return *this;
    }
    // The longest shortest-form double takes 24 characters. to_chars writes no terminator, hence
    // the append up to result.ptr.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    fields_.append(text, result.ptr);
    return *this;
}

JsonLine& JsonLine::addInteger(std::string_view key, long long value) {
    addKey(key);
    fields_ += std::to_string(value);
    return *this;
}

JsonLine& JsonLine::addBool(std::string_view key, bool value) {
    addKey(key);
    fields_ += value ? "true" : "false";
    return *this;
}

JsonLine& JsonLine::addStrings(std::string_view key, const std::vector<std::string>& values) {
    addKey(key);
    fields_ += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            fields_ += ',';
        }
        appendJsonString(fields_, values[i]);
    }
    fields_ += ']';
    return *this;
}

}  // namespace runner
