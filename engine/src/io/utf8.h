// UTF-8 checks for text that leaves the engine (settings keys, host call arguments).
#pragma once

#include <string_view>

namespace petal::detail {

/// True when `text` is well-formed UTF-8: no overlong forms, surrogates or code points past
/// U+10FFFF. The empty text is valid.
bool isValidUtf8(std::string_view text);

/// True when `text` holds an ASCII control character (below 0x20, NUL included).
bool hasControlCharacter(std::string_view text);

}  // namespace petal::detail
