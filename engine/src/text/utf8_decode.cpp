/*
 * Decodes UTF-8 one sequence at a time: the lead byte gives the length, the continuation bytes add
 * six bits each, and the result is range-checked before it is stored.
 */
#include "text/utf8_decode.h"

namespace petal::detail {
namespace {

constexpr uint32_t kReplacement = 0xFFFD;

}  // namespace

bool decodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    bool wellFormed = true;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        uint32_t point = 0;
        // The least value that needs this length; anything below it is an overlong form.
        uint32_t smallest = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            point = lead & 0x1F;
            smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            point = lead & 0x0F;
            smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            point = lead & 0x07;
            smallest = 0x10000;
        } else {
            extra = -1;
        }
        // Testing extra first keeps -1 from being cast to a huge size.
        bool good = extra > 0 && i + static_cast<size_t>(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                good = false;
                break;
            }
            // E2 82 AC starts with 2, becomes 0x82, then 0x20AC, the euro sign.
            point = (point << 6) | (next & 0x3F);
        }
        if (good &&
            (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))) {
            good = false;
        }
        if (good) {
            out.push_back(point);
            i += static_cast<size_t>(extra) + 1;
        } else {
            out.push_back(kReplacement);
            wellFormed = false;
            // Skips one byte only, so E2 82 41 gives two replacements and still keeps the 'A'.
            ++i;
        }
    }
    return wellFormed;
}

}  // namespace petal::detail
