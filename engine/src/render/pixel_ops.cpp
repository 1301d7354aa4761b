#include "render/pixel_ops.h"

#include <cstddef>
#include <cstdint>

namespace petal::pixel_ops {

bool premultiply(Image& image) {
    uint8_t* p = image.mutableData();
    const size_t count = image.pixels().size();
    bool opaque = true;
    for (size_t i = 0; i < count; i += 4) {
        const unsigned a = p[i + 3];
        if (a == 255) {
            continue;
        }
        opaque = false;
        for (size_t c = 0; c < 3; ++c) {
            p[i + c] = static_cast<uint8_t>((p[i + c] * a + 127u) / 255u);
        }
    }
    return opaque;
}

void unpremultiply(Image& image) {
    uint8_t* p = image.mutableData();
    const size_t count = image.pixels().size();
    for (size_t i = 0; i < count; i += 4) {
        const unsigned a = p[i + 3];
        if (a == 255) {
            continue;
        }
        for (size_t c = 0; c < 3; ++c) {
            const unsigned value = a == 0 ? 0u : (p[i + c] * 255u + a / 2u) / a;
            p[i + c] = static_cast<uint8_t>(value > 255u ? 255u : value);
        }
    }
}

}  // namespace petal::pixel_ops
