// petal/image.h - a picture in memory: 8-bit RGBA pixels, rows from the top down.
//
// Pixels hold straight (not premultiplied) alpha, the form PNG files use; textures premultiply
// when they upload. Row 0 is the top row, as in a file. An image is a plain value: copying copies
// the pixels. Sizes are limited to kMaxImageSide per side and kMaxImagePixels in all; a request
// beyond that (or with a non-positive side) is refused with a log line and gives an empty image.
// Nothing here touches GL or files (see petal/png_codec.h for files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "petal/color.h"

namespace petal {

/// Largest width or height an image may have, in pixels.
inline constexpr int kMaxImageSide = 8192;
/// Largest pixel count an image may have (width x height).
inline constexpr int64_t kMaxImagePixels = int64_t{8192} * 4096;

class Image {
  public:
    /// The empty image: 0 x 0, no pixels.
    Image() = default;

    /// A `width` x `height` image of transparent black; empty (logged) when a side is not in
    /// 1..kMaxImageSide or the pixel count exceeds kMaxImagePixels.
    static Image blank(int width, int height);
    /// Takes `rgba` (width x height x 4 bytes, rows top-down, straight alpha); empty (logged)
    /// when the sizes are out of range or the byte count does not match.
    static Image fromPixels(int width, int height, std::vector<uint8_t> rgba);

    /// Width in pixels; 0 when empty.
    int width() const { return width_; }
    /// Height in pixels; 0 when empty.
    int height() const { return height_; }
    /// True when the image has no pixels.
    bool isEmpty() const { return pixels_.empty(); }
    /// The pixels, width x height x 4 bytes (r, g, b, a), row 0 first.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    /// Writable pixel bytes; the size never changes through this pointer.
    uint8_t* mutableData() { return pixels_.data(); }
    /// Bytes in one row: width x 4.
    size_t rowBytes() const { return static_cast<size_t>(width_) * 4; }

    /// The pixel at column `x`, row `y` (0 = top); transparent black outside the image.
    Color4B pixelAt(int x, int y) const;
    /// Sets the pixel at (x, y); ignored outside the image.
    void setPixel(int x, int y, Color4B color);
    /// Sets every pixel to `color`.
    void fill(Color4B color);
    /// Reverses the row order in place (bottom-up data becomes top-down and back).
    void flipVertically();

    bool operator==(const Image&) const = default;

  private:
    Image(int width, int height, std::vector<uint8_t> pixels);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace petal
