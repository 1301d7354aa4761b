/*
 * Shrinks a picture to a square icon by averaging blocks of source pixels, with the shorter side
 * padded evenly.
 */
#include "desktop/window_icon.h"

#include <algorithm>

namespace runner {

petal::Image makeWindowIcon(const petal::Image& picture) {
    // An empty picture would make the block size 0 and the next division fail.
    if (picture.isEmpty()) {
        return {};
    }
    const int square = std::max(picture.width(), picture.height());
    // Rounded up so the icon never exceeds kIconSide: a 300 x 200 picture gives blocks of 3 and a
    // side of 100, with top at 50.
    const int block = (square + kIconSide - 1) / kIconSide;  // source pixels per icon pixel
    const int side = (square + block - 1) / block;
    petal::Image icon = petal::Image::blank(side, side);
    // The picture sits in the middle of the square.
    const int left = (square - picture.width()) / 2;
    const int top = (square - picture.height()) / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Averaged with alpha as weight, so transparent pixels lend no colour.
            long r = 0;
            long g = 0;
            long b = 0;
            long a = 0;
            for (int dy = 0; dy < block; ++dy) {
                for (int dx = 0; dx < block; ++dx) {
                    // In the padding these coordinates fall outside the picture, even below 0, so
                    // this relies on pixelAt accepting them.
                    const petal::Color4B c =
                        picture.pixelAt(x * block + dx - left, y * block + dy - top);
                    r += long{c.r} * c.a;
                    g += long{c.g} * c.a;
                    b += long{c.b} * c.a;
                    a += c.a;
                }
            }
            // Nothing visible here, and dividing by a would fail.
            if (a == 0) {
                continue;
            }
            icon.setPixel(
                x, y,
                {static_cast<uint8_t>(r / a), static_cast<uint8_t>(g / a),
                 static_cast<uint8_t>(b / a), static_cast<uint8_t>(a / (long{block} * block))});
        }
    }
    return icon;
}

}  // namespace runner
