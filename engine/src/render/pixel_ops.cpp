#include "render/pixel_ops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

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

namespace {

// The largest rectangle of `usable` pixels (row-major, width x height): for each row the column
// heights of usable pixels ending there, and the largest rectangle under that histogram found
// with a stack of rising heights.
Texture::TexelRect largestRect(const std::vector<uint8_t>& usable, int width, int height) {
    std::vector<int> heights(static_cast<size_t>(width) + 1, 0);  // a 0 closes every row
    std::vector<std::pair<int, int>> rising;                      // (first column, height)
    Texture::TexelRect best;
    int64_t bestArea = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = usable.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            heights[static_cast<size_t>(x)] = row[x] != 0 ? heights[static_cast<size_t>(x)] + 1 : 0;
        }
        rising.clear();
        for (int x = 0; x <= width; ++x) {
            const int h = heights[static_cast<size_t>(x)];
            int start = x;
            while (!rising.empty() && rising.back().second >= h) {
                const auto [first, tall] = rising.back();
                rising.pop_back();
                const int64_t area = int64_t{tall} * (x - first);
                if (area > bestArea) {
                    bestArea = area;
                    best = {first, y - tall + 1, x - first, tall};
                }
                start = first;
            }
            if (h > 0) {
                rising.emplace_back(start, h);
            }
        }
    }
    return best;
}

}  // namespace

std::vector<Texture::TexelRect> opaqueRects(const Image& image, int most, int64_t smallest) {
    const int width = image.width();
    const int height = image.height();
    std::vector<Texture::TexelRect> found;
    if (image.isEmpty() || most <= 0) {
        return found;
    }
    std::vector<uint8_t> usable(static_cast<size_t>(width) * static_cast<size_t>(height));
    const uint8_t* p = image.pixels().data();
    bool all = true;
    for (size_t i = 0; i < usable.size(); ++i) {
        usable[i] = p[i * 4 + 3] == 255 ? 1 : 0;
        all = all && usable[i] != 0;
    }
    if (all) {
        found.push_back({0, 0, width, height});
        return found;
    }
    while (static_cast<int>(found.size()) < most) {
        const Texture::TexelRect rect = largestRect(usable, width, height);
        if (int64_t{rect.width} * rect.height < smallest || rect.width == 0) {
            break;
        }
        found.push_back(rect);
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            uint8_t* row = usable.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
            std::fill(row + rect.x, row + rect.x + rect.width, uint8_t{0});
        }
    }
    return found;
}

}  // namespace petal::pixel_ops
