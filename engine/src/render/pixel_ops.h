// Internal: conversions between straight and premultiplied alpha on RGBA8 pixels.
#pragma once

#include <vector>

#include "petal/image.h"
#include "petal/texture.h"

namespace petal::pixel_ops {

/// Multiplies each colour channel by its alpha (rounded): straight -> premultiplied. True when
/// every pixel is opaque (alpha 255), which leaves the image as it was.
bool premultiply(Image& image);
/// Divides each colour channel by its alpha (rounded, clamped to 255; alpha 0 gives black):
/// premultiplied -> straight.
void unpremultiply(Image& image);

/// The smallest rectangle outside which every pixel of premultiplied `image` is zero in all four
/// channels (empty when all are).
Texture::TexelRect contentRect(const Image& premultiplied);

/// `image` (straight alpha) as an RGB file keeps it: each pixel flattened onto black, opaque.
Image flattenedOntoBlack(const Image& image);

/// The stand-in of a picture that cannot be loaded: magenta and black squares of 16 pixels,
/// `width` x `height`, opaque.
Image checkerboard(int width, int height);

/// Up to `most` rectangles of opaque pixels (alpha 255) inside `image`, none overlapping: the
/// largest one, then the largest among the opaque pixels the ones before leave over, and so on,
/// each at least `smallest` pixels in area. A wholly opaque image gives itself. Images of 256
/// pixels a side or more are searched on a grid of 4 x 4 blocks (a rectangle may then stop up to
/// 3 pixels short of the opaque pixels' edge).
std::vector<Texture::TexelRect> opaqueRects(const Image& image, int most, int64_t smallest);

}  // namespace petal::pixel_ops
