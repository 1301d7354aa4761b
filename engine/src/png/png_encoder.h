// Internal: PNG encoding (signature, IHDR, IDAT, IEND) with the image data deflated in bands of
// rows, side by side on a few threads, joined into the one zlib stream the file holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "petal/image.h"
#include "petal/png_codec.h"

namespace petal::png_encoder {

/// The file's bytes for a non-empty `image`; empty with `error` set when it cannot be made.
std::vector<uint8_t> encode(const Image& image, const PngEncodeOptions& options,
                            std::string& error);

}  // namespace petal::png_encoder
