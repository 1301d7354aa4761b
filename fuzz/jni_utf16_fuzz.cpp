// The host bridge's UTF-16 strings, both ways: never crashes, always gives well-formed text, and
// round-trips whatever was already well formed.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "io/utf8.h"
#include "jni/utf16.h"

namespace {

// True for a high surrogate without a low one right after it, or a low one on its own. D83D DE00
// is a sound pair; either unit alone is not.
bool hasUnpairedSurrogate(std::u16string_view units) {
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // The end test comes first, so units[i + 1] is never read past the end.
            if (i + 1 == units.size() || units[i + 1] < 0xDC00 || units[i + 1] > 0xDFFF) {
                return true;
            }
            // Skips the low half, which would otherwise count as unpaired on the next round.
            ++i;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As UTF-8 from the game.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string units = petal::detail::utf16FromUtf8(bytes);
    if (hasUnpairedSurrogate(units)) {
        std::abort();
    }
    const std::string back = petal::detail::utf8FromUtf16(units);
    // Output must be valid for any input, but equal bytes are asked only of valid input, since
    // damaged bytes have no UTF-16 form to return from.
    if (!petal::detail::isValidUtf8(back) || (petal::detail::isValidUtf8(bytes) && back != bytes)) {
        std::abort();
    }

    // As UTF-16 from the host.
    std::u16string fromHost(size / 2, u'\0');
    for (size_t i = 0; i < fromHost.size(); ++i) {
        // Low byte first: 41 00 becomes 0x0041. An odd last byte is left out.
        fromHost[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }
    const std::string text = petal::detail::utf8FromUtf16(fromHost);
    if (!petal::detail::isValidUtf8(text)) {
        std::abort();
    }
    if (!hasUnpairedSurrogate(fromHost) && petal::detail::utf16FromUtf8(text) != fromHost) {
        std::abort();
    }
    return 0;
}
