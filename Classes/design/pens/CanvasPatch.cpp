#include "design/pens/CanvasPatch.h"

#include <algorithm>
#include <cstring>

namespace {

// A header byte h below 128 is followed by h + 1 pixels as they are; from 128 on, by one pixel
// that stands h - 126 times (2..129).
constexpr int kMostLiteral = 128;
constexpr int kMostRepeated = 129;
constexpr uint8_t kRepeatBase = 126;

uint32_t pixelAt(std::span<const uint8_t> pixels, size_t i) {
    uint32_t p = 0;
    std::memcpy(&p, pixels.data() + i * 4, 4);
    return p;
}

void append(std::vector<uint8_t>& out, std::span<const uint8_t> pixels, size_t first,
            size_t count) {
    const uint8_t* from = pixels.data() + first * 4;
    out.insert(out.end(), from, from + count * 4);
}

}  // namespace

CanvasPatch::CanvasPatch(petal::RenderTexture* canvas, petal::PixelRect rect,
                         std::span<const uint8_t> pixels)
    : canvas_(canvas), rect_(rect), packed_(pack(pixels)) {
    packed_.shrink_to_fit();
}

std::vector<uint8_t> CanvasPatch::pack(std::span<const uint8_t> pixels) {
    std::vector<uint8_t> out;
    const size_t n = pixels.size() / 4;
    size_t i = 0;
    size_t literalStart = 0;
    const auto flushLiteral = [&](size_t end) {
        while (literalStart < end) {
            const size_t count = std::min<size_t>(end - literalStart, kMostLiteral);
            out.push_back(static_cast<uint8_t>(count - 1));
            append(out, pixels, literalStart, count);
            literalStart += count;
        }
    };
    while (i < n) {
        const uint32_t p = pixelAt(pixels, i);
        size_t run = 1;
        while (i + run < n && run < kMostRepeated && pixelAt(pixels, i + run) == p) {
            ++run;
        }
        if (run >= 2) {
            flushLiteral(i);
            out.push_back(static_cast<uint8_t>(kRepeatBase + run));
            append(out, pixels, i, 1);
            i += run;
            literalStart = i;
        } else {
            ++i;
        }
    }
    flushLiteral(n);
    return out;
}

bool CanvasPatch::unpack(std::span<const uint8_t> packed, std::vector<uint8_t>& pixels,
                         size_t pixelCount) {
    pixels.clear();
    pixels.reserve(pixelCount * 4);
    size_t at = 0;
    while (at < packed.size()) {
        const uint8_t header = packed[at++];
        const bool repeated = header >= kMostLiteral;
        const size_t count = repeated ? header - kRepeatBase : header + 1u;
        const size_t bytes = repeated ? 4 : count * 4;
        if (at + bytes > packed.size() || pixels.size() + count * 4 > pixelCount * 4) {
            return false;
        }
        if (repeated) {
            for (size_t k = 0; k < count; ++k) {
                pixels.insert(pixels.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                              packed.begin() + static_cast<std::ptrdiff_t>(at + 4));
            }
        } else {
            pixels.insert(pixels.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                          packed.begin() + static_cast<std::ptrdiff_t>(at + bytes));
        }
        at += bytes;
    }
    return pixels.size() == pixelCount * 4;
}

bool CanvasPatch::restore(std::vector<uint8_t>& scratch) const {
    const size_t count = static_cast<size_t>(rect_.width) * static_cast<size_t>(rect_.height);
    return canvas_.get() != nullptr && unpack(packed_, scratch, count) &&
           canvas_->writePixelsIn(rect_, scratch);
}
