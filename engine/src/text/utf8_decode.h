// UTF-8 to code points for laying out text glyph by glyph.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace petal::detail {

/// Replaces the contents of `out` with the code points of `text` (its capacity is kept, so a
/// caller that reuses `out` allocates only when the text grows). A malformed sequence (bad lead
/// or continuation byte, overlong form, surrogate, past U+10FFFF, cut short) becomes U+FFFD and
/// decoding resumes at the next byte. Returns false when any sequence was malformed.
bool decodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace petal::detail
