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

/// Up to `most` rectangles of opaque pixels (alpha 255) inside `image`, none overlapping: the
/// largest one, then the largest among the opaque pixels the ones before leave over, and so on,
/// each at least `smallest` pixels in area. A wholly opaque image gives itself.
std::vector<Texture::TexelRect> opaqueRects(const Image& image, int most, int64_t smallest);

}  // namespace petal::pixel_ops
