#include "petal/image.h"

#include <algorithm>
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
    if (int64_t{width} * height > kMaxImagePixels) {
        logWarning("petal.image", "size %d x %d has more than %lld pixels", width, height,
                   static_cast<long long>(kMaxImagePixels));
        return false;
    }
    return true;
}

size_t byteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

}  // namespace

Image::Image(int width, int height, std::vector<uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)) {}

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
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * rowBytes() + x * 4u);
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * rowBytes() + x * 4u);
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void Image::fill(Color4B color) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = color.a;
    }
}

void Image::flipVertically() {
    const size_t row = rowBytes();
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(pixels_.begin() + static_cast<std::ptrdiff_t>(top * row),
                         pixels_.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         pixels_.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

}  // namespace petal
