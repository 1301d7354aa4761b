// Base64 (RFC 4648 alphabet, '=' padding) for property-list <data>.
#pragma once

#include <string>
#include <string_view>

namespace petal::detail {

/// Decodes `text`, skipping ASCII whitespace; padding may be left out. False (and `out`
/// empty) for any other character, misplaced padding or a dangling sextet.
bool decodeBase64(std::string_view text, std::string& out);

/// Encodes `bytes` on one line with padding.
std::string encodeBase64(std::string_view bytes);

}  // namespace petal::detail
