// libFuzzer target: the PNG decoder on arbitrary bytes, and a re-encode of whatever it accepts.
#include <cstddef>
#include <cstdint>
#include <span>

#include "petal/log.h"
#include "petal/png_codec.h"

namespace {

// Pictures that claim more than this many pixels are valid but only slow the search down.
constexpr uint64_t kMaxFuzzPixels = 1u << 18;

uint32_t bigEndian(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        petal::setLogLevel(petal::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    if (size >= 24 && uint64_t{bigEndian(data + 16)} * bigEndian(data + 20) > kMaxFuzzPixels) {
        return 0;
    }
    const petal::Image image = petal::decodePng(std::span<const uint8_t>(data, size), "fuzz");
    if (!image.isEmpty()) {
        const std::vector<uint8_t> again = petal::encodePng(image);
        if (petal::decodePng(again, "again") != image) {
            __builtin_trap();  // an accepted image must survive its own round trip
        }
    }
    return 0;
}
