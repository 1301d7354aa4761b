// UTF-8 <-> UTF-16 conversion for Java strings (JNI's own "modified UTF-8" cannot carry
// characters beyond U+FFFF, so strings cross the bridge as UTF-16).
#pragma once

#include <string>
#include <string_view>

namespace petal::detail {

/// UTF-16 of UTF-8 `text`; a malformed sequence becomes U+FFFD.
std::u16string utf16FromUtf8(std::string_view text);

/// UTF-8 of UTF-16 `text`; an unpaired surrogate becomes U+FFFD.
std::string utf8FromUtf16(std::u16string_view text);

}  // namespace petal::detail
