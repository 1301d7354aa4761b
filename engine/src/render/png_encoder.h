// Internal: PNG encoding (signature, IHDR, IDAT, IEND) with the image data deflated in bands of
// rows, side by side on a few threads, joined into the one zlib stream the file holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "petal/image.h"
#include "petal/png_codec.h"

namespace petal::png_encoder {

/// How a picture's rows are cut and spread; rows are the same file whatever the thread count.
struct BandPlan {
    int bandRows = 1;  ///< rows deflated as one piece (the last band may hold fewer)
    int bands = 1;     ///< pieces in all
    int threads = 1;   ///< threads deflating them, the caller's included
};

/// The plan `options` ask for on a `width` x `height` picture with `cores` usable cores.
BandPlan planBands(int width, int height, const PngEncodeOptions& options, int cores);

/// The file's bytes for a non-empty `image`; empty with `error` set when it cannot be made.
std::vector<uint8_t> encode(const Image& image, const PngEncodeOptions& options,
                            std::string& error);

}  // namespace petal::png_encoder
