// Internal: conversions between straight and premultiplied alpha on RGBA8 pixels.
#pragma once

#include "petal/image.h"

namespace petal::pixel_ops {

/// Multiplies each colour channel by its alpha (rounded): straight -> premultiplied. True when
/// every pixel is opaque (alpha 255), which leaves the image as it was.
bool premultiply(Image& image);
/// Divides each colour channel by its alpha (rounded, clamped to 255; alpha 0 gives black):
/// premultiplied -> straight.
void unpremultiply(Image& image);

}  // namespace petal::pixel_ops
