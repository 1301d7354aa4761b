/*
 * Converts RGBA8 pixels between the two kinds of alpha and searches them for rectangles, with
 * integer arithmetic throughout. The conversions walk the bytes four at a time with alpha at
 * offset 3, and take the writable pointer only when they are going to write. The searches only
 * read: contentRect keeps running bounds over the rows, while opaqueRects reduces the picture to a
 * grid of 0/1 cells that largestRect is run on repeatedly, the cells of each find being cleared
 * before the next run. No state is kept between calls.
 */
#include "render/pixel_ops.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace petal::pixel_ops {

bool premultiply(Image& image) {
    // Opaque pixels stay as they are: an opaque picture is only read, and keeps sharing its
    // pixels with its copies.
    const std::vector<uint8_t>& pixels = image.pixels();
    const size_t count = pixels.size();
    // Index of the first pixel's alpha byte; stepping by 4 visits alphas only.
    size_t first = 3;
    while (first < count && pixels[first] == 255) {
        first += 4;
    }
    if (first >= count) {
        return true;
    }
    // The writable pointer may come with storage of the image's own, so `pixels` is not used from
    // here on; `count` was taken before.
    uint8_t* p = image.mutableData();
    // `first` is the alpha index of the first pixel that is not opaque, so `first - 3` is its red
    // byte; the pixels before it need no change.
    for (size_t i = first - 3; i < count; i += 4) {
        const unsigned a = p[i + 3];
        if (a == 255) {
            continue;
        }
        for (size_t c = 0; c < 3; ++c) {
            // Adding 127 before dividing by 255 rounds to nearest: 200 at alpha 128 gives (25600 +
            // 127) / 255 = 100.
            p[i + c] = static_cast<uint8_t>((p[i + c] * a + 127u) / 255u);
        }
    }
    return false;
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
            // Alpha 0 is handled apart to avoid dividing by zero. Half of alpha is added to round,
            // and the result may still differ from the colour before premultiplying: 100 at alpha
            // 128 gives (25500 + 64) / 128 = 199, where 200 went in.
            const unsigned value = a == 0 ? 0u : (p[i + c] * 255u + a / 2u) / a;
            // A channel above its alpha would pass 255 and wrap in the cast: 200 at alpha 100
            // gives 510, stored as 255.
            p[i + c] = static_cast<uint8_t>(value > 255u ? 255u : value);
        }
    }
}

// The smallest rectangle holding each texel with a non-zero byte. Colour counts as well as alpha,
// since a premultiplied texel with alpha 0 and some colour can still add light when blended.
Texture::TexelRect contentRect(const Image& premultiplied) {
    const int width = premultiplied.width();
    const int height = premultiplied.height();
    // The bounds start inside out, so the first texel found sets them all, and x1 still at -1
    // after the loop means that nothing was found.
    int x0 = width;
    int x1 = -1;
    int y0 = height;
    int y1 = -1;
    const uint8_t* p = premultiplied.pixels().data();
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = p + static_cast<size_t>(y) * premultiplied.rowBytes();
        int first = width;
        int last = -1;
        for (int x = 0; x < width; ++x) {
            const uint8_t* texel = row + static_cast<size_t>(x) * 4;
            if ((texel[0] | texel[1] | texel[2] | texel[3]) != 0) {
                first = std::min(first, x);
                last = x;
            }
        }
        if (last >= 0) {
            x0 = std::min(x0, first);
            x1 = std::max(x1, last);
            y0 = std::min(y0, y);
            // Rows come in rising order, so the latest one with content is the bottom bound
            // without a comparison.
            y1 = y;
        }
    }
    if (x1 < 0) {
        return {};
    }
    // Both bounds are inclusive, hence the + 1: columns 2 to 5 give x 2 and width 4.
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

Image flattenedOntoBlack(const Image& image) {
    // The changes go to this copy; the caller's image stays as it is.
    Image flat = image;
    uint8_t* p = flat.mutableData();
    const size_t count = flat.pixels().size();
    for (size_t i = 0; i < count; i += 4) {
        const unsigned a = p[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Black adds nothing to the blend, so the flattened colour is the premultiplied one,
            // with the rounding premultiply uses.
            p[i + c] = static_cast<uint8_t>((p[i + c] * a + 127u) / 255u);  // as png_rows writes
        }
        p[i + 3] = 255;
    }
    return flat;
}

Image checkerboard(int width, int height) {
    constexpr int kSquare = 16;
    Image image = Image::blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The parity of the square's column plus row picks the colour: (0, 0) is magenta, (16,
            // 0) black, (16, 16) magenta again.
            const bool light = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            image.setPixel(x, y, light ? Color4B{255, 0, 255, 255} : Color4B{0, 0, 0, 255});
        }
    }
    return image;
}

namespace {

constexpr int kBlockedFrom = 256;  // sides from which the opaque search runs in blocks

// The largest rectangle of `usable` pixels (row-major, width x height): for each row the column
// heights of usable pixels ending there, and the largest rectangle under that histogram found
// with a stack of rising heights. Rows with no usable pixel are passed over.
Texture::TexelRect largestRect(const std::vector<uint8_t>& usable, int width, int height) {
    std::vector<int> heights(static_cast<size_t>(width) + 1, 0);  // a 0 closes every row
    std::vector<int> starts(static_cast<size_t>(width) + 1);      // the stack: first column
    std::vector<int> talls(static_cast<size_t>(width) + 1);       // and height
    Texture::TexelRect best;
    int64_t bestArea = 0;
    bool anyBefore = false;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = usable.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        bool any = false;
        for (int x = 0; x < width; ++x) {
            // Cells must be exactly 0 or 1: a 1 extends the column by one row, a 0 resets it,
            // however tall it was.
            const int h = (heights[static_cast<size_t>(x)] + 1) * row[x];
            heights[static_cast<size_t>(x)] = h;
            any = any || h != 0;
        }
        if (!any) {
            if (anyBefore) {
                std::fill(heights.begin(), heights.end(), 0);
            }
            anyBefore = false;
            continue;
        }
        anyBefore = true;
        int top = 0;
        for (int x = 0; x <= width; ++x) {
            const int h = heights[static_cast<size_t>(x)];
            int start = x;
            // A bar at least as tall as h cannot go on past column x at its own height, so it is
            // closed and measured here. For heights 2 3 1, column 2 closes the 3 (area 3 x 1) and
            // then the 2 (area 2 x 2), and the 1 is pushed with start 0. The closing 0 at x ==
            // width empties the stack.
            while (top > 0 && talls[static_cast<size_t>(top - 1)] >= h) {
                --top;
                const int first = starts[static_cast<size_t>(top)];
                const int tall = talls[static_cast<size_t>(top)];
                const int64_t area = int64_t{tall} * (x - first);
                // Strictly greater, so among equal areas the first one found stays.
                if (area > bestArea) {
                    bestArea = area;
                    best = {first, y - tall + 1, x - first, tall};
                }
                // The lower bar now being placed also fits under the one just closed, so it
                // reaches back to that one's first column.
                start = first;
            }
            if (h > 0) {
                starts[static_cast<size_t>(top)] = start;
                talls[static_cast<size_t>(top)] = h;
                ++top;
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
    // Large pictures are searched in blocks of 4 x 4 pixels, a block usable when all of it is
    // opaque: sixteen times less work, rectangles at most 3 pixels short on a side.
    const int block = width >= kBlockedFrom && height >= kBlockedFrom ? 4 : 1;
    const int wide = width / block;
    const int high = height / block;
    // Cells start at 1 and are ANDed with each of their pixel rows, so one pixel that is not
    // opaque clears the cell for good. Columns and rows left over by the division have no cell: at
    // width 258 there are 64 cells, and columns 256 and 257 lie outside the grid.
    std::vector<uint8_t> usable(static_cast<size_t>(wide) * static_cast<size_t>(high), 1);
    const uint8_t* p = image.pixels().data();
    int64_t opaque = 0;
    for (int y = 0; y < height; ++y) {
        const uint8_t* alpha = p + static_cast<size_t>(y) * image.rowBytes() + 3;
        int x = 0;
        if (y / block < high) {
            uint8_t* cells = usable.data() + static_cast<size_t>(y / block) * wide;
            for (int cell = 0; cell < wide; ++cell) {
                uint8_t all = 1;
                for (int i = 0; i < block; ++i, ++x) {
                    const uint8_t isOpaque = alpha[static_cast<size_t>(x) * 4] == 255 ? 1 : 0;
                    opaque += isOpaque;
                    all &= isOpaque;
                }
                cells[cell] &= all;
            }
        }
        // Pixels outside the grid are still counted, or a wholly opaque picture whose sides are
        // not multiples of 4 would miss the test below.
        for (; x < width; ++x) {
            opaque += alpha[static_cast<size_t>(x) * 4] == 255 ? 1 : 0;
        }
    }
    // Tested before `smallest`, so a wholly opaque picture is given whole even when its area is
    // below that.
    if (opaque == int64_t{width} * height) {
        found.push_back({0, 0, width, height});
        return found;
    }
    if (opaque < smallest) {
        return found;  // no rectangle of them could be large enough
    }
    while (static_cast<int>(found.size()) < most) {
        const Texture::TexelRect cells = largestRect(usable, wide, high);
        const Texture::TexelRect rect{cells.x * block, cells.y * block, cells.width * block,
                                      cells.height * block};
        // The width test ends the loop once no usable cell is left, which the area test alone
        // would not do for a `smallest` of 0 or less.
        if (int64_t{rect.width} * rect.height < smallest || rect.width == 0) {
            break;
        }
        found.push_back(rect);
        // Clearing the cells keeps later rectangles from overlapping this one. It works in cells,
        // not pixels: with blocks of 4, cells {2, 1, 10, 5} are the pixels {8, 4, 40, 20}.
        for (int y = cells.y; y < cells.y + cells.height; ++y) {
            uint8_t* row = usable.data() + static_cast<size_t>(y) * static_cast<size_t>(wide);
            std::fill(row + cells.x, row + cells.x + cells.width, uint8_t{0});
        }
    }
    return found;
}

}  // namespace petal::pixel_ops
