// Small ASCII text helpers shared by the file-format readers.
#pragma once

#include <cstddef>
#include <string_view>

namespace petal::detail {

/// 1-based line of byte `offset` in `text`; 0 for a negative offset.
int lineAtOffset(std::string_view text, std::ptrdiff_t offset);

/// True when `a` equals `lower` (lower-case ASCII) ignoring the ASCII case of `a`.
bool equalsLowerAscii(std::string_view a, std::string_view lower);

/// `text` without leading and trailing spaces, tabs, carriage returns and line feeds.
std::string_view trimAsciiSpace(std::string_view text);

}  // namespace petal::detail
