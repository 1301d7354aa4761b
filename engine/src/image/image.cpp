/*
 * Stores RGBA pixels, four bytes each, in a buffer that several images can share until one of them
 * writes. Reads go straight to the shared buffer, while the writing methods obtain it through
 * ownPixels, which first makes a private copy if there are other holders. The factories check the
 * size and return an empty image with a warning when it is refused. Methods that touch pixels rely
 * on width and height agreeing with the buffer.
 */
#include "petal/image.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "petal/log.h"

namespace petal {
namespace {

bool sizeAllowed(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        logWarning("petal.image", "size %d x %d is outside 1..%d", width, height, kMaxImageSide);
        return false;
    }
    // Widened before multiplying, so the product cannot overflow an int whatever side limit is
    // set.
    if (int64_t{width} * height > kMaxImagePixels) {
        logWarning("petal.image", "size %d x %d has more than %lld pixels", width, height,
                   static_cast<long long>(kMaxImagePixels));
        return false;
    }
    return true;
}

// Call after sizeAllowed, since a negative side would turn into a huge size_t. A 3 x 2 image takes
// 24 bytes.
size_t byteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

Image::Image(int width, int height, std::vector<uint8_t> pixels)
    : width_(width),
      height_(height),
      pixels_(std::make_shared<std::vector<uint8_t>>(std::move(pixels))) {}

// The source gets size 0 x 0 along with its lost buffer, so the bounds checks in pixelAt and
// setPixel keep them off the null pointer.
Image::Image(Image&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)) {}

Image& Image::operator=(Image&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    pixels_ = std::move(other.pixels_);
    return *this;
}

bool Image::operator==(const Image& other) const {
    // Equal pointers settle the question for shared buffers without comparing the bytes.
    return width_ == other.width_ && height_ == other.height_ &&
           (pixels_ == other.pixels_ || pixels() == other.pixels());
}

const std::vector<uint8_t>& Image::pixels() const {
    // Gives an image without a buffer something valid to refer to.
    static const std::vector<uint8_t> none;
    return pixels_ != nullptr ? *pixels_ : none;
}

// Needs a non-null pixels_: a null pointer has a use count of 0 and would be dereferenced in the
// copying branch. Callers rule that out first, by a null check or by the image's size.
std::vector<uint8_t>& Image::ownPixels() {
    if (pixels_.use_count() != 1) {
        pixels_ = std::make_shared<std::vector<uint8_t>>(*pixels_);
    } else {
        // The last other holder may have let go on another thread just now: its reads of the
        // buffer come before the writes that follow.
        std::atomic_thread_fence(std::memory_order_acquire);
    }
    return *pixels_;
}

uint8_t* Image::mutableData() {
    return pixels_ != nullptr ? ownPixels().data() : nullptr;
}

Image Image::blank(int width, int height) {
    if (!sizeAllowed(width, height)) {
        return {};
    }
    return Image(width, height, std::vector<uint8_t>(byteCount(width, height), 0));
}

Image Image::fromPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (!sizeAllowed(width, height)) {
        return {};
    }
    if (rgba.size() != byteCount(width, height)) {
        logWarning("petal.image", "%zu bytes given for %d x %d pixels (%zu expected)", rgba.size(),
                   width, height, byteCount(width, height));
        return {};
    }
    return Image(width, height, std::move(rgba));
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return {};
    }
    // Rows are stored one after another: in an image 10 pixels wide, (3, 2) starts at byte 2 * 40
    // + 3 * 4 = 92.
    const uint8_t* p = pixels_->data() + (static_cast<size_t>(y) * rowBytes() + x * 4u);
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    uint8_t* p = ownPixels().data() + (static_cast<size_t>(y) * rowBytes() + x * 4u);
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::fill(Color4B color) {
    if (pixels_ == nullptr) {
        return;
    }
    // Swapping in a fresh buffer leaves one holder, so ownPixels below does not copy bytes that
    // are about to be overwritten.
    if (pixels_.use_count() != 1) {
        pixels_ = std::make_shared<std::vector<uint8_t>>(pixels_->size());  // nothing to keep
    }
    std::vector<uint8_t>& pixels = ownPixels();
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = color.r;
        pixels[i + 1] = color.g;
        pixels[i + 2] = color.b;
        pixels[i + 3] = color.a;
    }
}

void Image::flipVertically() {
    // Also turns away an empty image, for which ownPixels would have no buffer.
    if (height_ < 2) {
        return;
    }
    std::vector<uint8_t>& pixels = ownPixels();
    const size_t row = rowBytes();
    // Works from the outer rows inwards: of five rows, 0 and 4 trade places, then 1 and 3, and row
    // 2 stays.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

}  // namespace petal
