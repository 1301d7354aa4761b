// Internal: the scanlines a PNG file holds, filtered, ready to deflate.
//
// A scanline is one filter-type byte followed by the row's samples with that filter applied
// (PNG's "none", "sub", "up", "average" and "Paeth"). Rows come from an RGBA image as RGBA, or as
// RGB flattened onto black. Any range of rows can be made on its own, so ranges of one picture
// can be made on different threads.
#pragma once

#include <cstddef>
#include <cstdint>

#include "petal/image.h"
#include "petal/png_codec.h"

namespace petal::png_rows {

/// Which filter each row gets.
enum class FilterChoice {
    None,      ///< every row unfiltered (stored files)
    Adaptive,  ///< per row, the filter whose output has the smallest sum of magnitudes
};

/// Bytes one pixel takes in the file: 4 for RGBA, 3 for RGB.
int channels(PngFormat format);
/// Bytes one scanline takes: the filter-type byte and width x channels samples.
size_t scanlineBytes(int width, PngFormat format);

/// Writes the scanlines of rows [firstRow, endRow) of `image` to `out`, which has room for
/// (endRow - firstRow) x scanlineBytes. Rows outside the range are only read.
void writeScanlines(const Image& image, PngFormat format, FilterChoice choice, int firstRow,
                    int endRow, uint8_t* out);

/// How many of the `length` bytes at `samples` are zero.
size_t countZeros(const uint8_t* samples, size_t length);

}  // namespace petal::png_rows
