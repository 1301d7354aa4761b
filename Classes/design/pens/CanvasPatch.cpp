#include "design/pens/CanvasPatch.h"

#include <zlib.h>

namespace {

// Speed over size: a stroke's patches are packed when the finger lifts, and the pixels of a
// canvas (clear, even paint, soft edges) pack well at the fastest level already.
constexpr int kLevel = Z_BEST_SPEED;

}  // namespace

CanvasPatch::CanvasPatch(petal::RenderTexture* canvas, petal::PixelRect rect,
                         std::span<const uint8_t> pixels)
    : canvas_(canvas), rect_(rect), packed_(pack(pixels)) {}

std::vector<uint8_t> CanvasPatch::pack(std::span<const uint8_t> pixels) {
    uLongf size = compressBound(static_cast<uLong>(pixels.size()));
    std::vector<uint8_t> out(size);
    if (compress2(out.data(), &size, pixels.data(), static_cast<uLong>(pixels.size()), kLevel) !=
        Z_OK) {
        return {};
    }
    out.resize(size);
    out.shrink_to_fit();
    return out;
}

bool CanvasPatch::unpack(std::span<const uint8_t> packed, std::vector<uint8_t>& pixels,
                         size_t pixelCount) {
    pixels.resize(pixelCount * 4);
    uLongf size = static_cast<uLongf>(pixels.size());
    const int result =
        uncompress(pixels.data(), &size, packed.data(), static_cast<uLong>(packed.size()));
    return result == Z_OK && size == pixels.size();
}

bool CanvasPatch::restore(std::vector<uint8_t>& scratch) const {
    const size_t count = static_cast<size_t>(rect_.width) * static_cast<size_t>(rect_.height);
    return canvas_.get() != nullptr && unpack(packed_, scratch, count) &&
           canvas_->writePixelsIn(rect_, scratch);
}
