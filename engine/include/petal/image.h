// petal/image.h - a picture in memory: 8-bit RGBA pixels, rows from the top down.
//
// Pixels hold straight (not premultiplied) alpha, the form PNG files use; textures premultiply
// when they upload. Row 0 is the top row, as in a file. An image is a plain value: a copy compares
// equal and never changes when another is written to. Copies share one pixel buffer until one of
// them writes (mutableData, setPixel, fill, flipVertically), which then copies the buffer first
// unless it holds the only reference; so a copy costs no pixels, and images that share a buffer may
// be read on several threads at once, each image object used by one thread at a time. Sizes are
// limited to kMaxImageSide per side and kMaxImagePixels in all; a request beyond that (or with a
// non-positive side) is refused with a log line and gives an empty image. Nothing here touches GL
// or files (see petal/png_codec.h for files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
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
    bool isEmpty() const { return pixels_ == nullptr; }
    /// The pixels, width x height x 4 bytes (r, g, b, a), row 0 first; valid while this image
    /// neither changes nor goes.
    const std::vector<uint8_t>& pixels() const;
    /// Writable pixel bytes of this image alone (copied first when another image shares them);
    /// null when empty. The size never changes through this pointer. Valid until this image is
    /// copied, assigned to or goes: write through it before copying the image.
    uint8_t* mutableData();
    /// True when both hold one pixel buffer (a copy that neither has written to since).
    bool sharesPixelsWith(const Image& other) const {
        return pixels_ != nullptr && pixels_ == other.pixels_;
    }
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

    Image(const Image&) = default;
    Image& operator=(const Image&) = default;
    /// The image moved from is left empty (0 x 0).
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image() = default;

    /// Same sizes and pixel bytes.
    bool operator==(const Image& other) const;

  private:
    Image(int width, int height, std::vector<uint8_t> pixels);
    // This image's buffer, copied first unless no other image holds it.
    std::vector<uint8_t>& ownPixels();

    int width_ = 0;
    int height_ = 0;
    // Null when empty; shared by copies until one of them writes.
    std::shared_ptr<std::vector<uint8_t>> pixels_;
};

}  // namespace petal
