#include "png/png_rows.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace petal::png_rows {
namespace {

enum Filter : uint8_t { kNone = 0, kSub = 1, kUp = 2, kAverage = 3, kPaeth = 4 };

// Each filter writes `length` filtered samples of `row` to `out` and returns their magnitude:
// the samples read as signed bytes, summed without sign, the usual estimate of how well a
// filtered row compresses (smaller is better). `above` is the unfiltered row before (zeros for
// the first row). The loops are written without branches so the compiler can vectorise them.

inline uint32_t magnitudeOf(uint8_t sample) {
    return sample < 128 ? sample : 256u - sample;
}

inline int16_t absolute(int16_t value) {
    return value < 0 ? static_cast<int16_t>(-value) : value;
}

size_t filterNone(const uint8_t* row, const uint8_t*, size_t length, size_t, uint8_t* out) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        out[i] = row[i];
        sum += magnitudeOf(row[i]);
    }
    return sum;
}

size_t filterSub(const uint8_t* row, const uint8_t*, size_t length, size_t bpp, uint8_t* out) {
    uint32_t sum = 0;
    for (size_t i = 0; i < bpp; ++i) {
        out[i] = row[i];
        sum += magnitudeOf(out[i]);
    }
    for (size_t i = bpp; i < length; ++i) {
        out[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
        sum += magnitudeOf(out[i]);
    }
    return sum;
}

size_t filterUp(const uint8_t* row, const uint8_t* above, size_t length, size_t, uint8_t* out) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) {
        out[i] = static_cast<uint8_t>(row[i] - above[i]);
        sum += magnitudeOf(out[i]);
    }
    return sum;
}

size_t filterAverage(const uint8_t* row, const uint8_t* above, size_t length, size_t bpp,
                     uint8_t* out) {
    uint32_t sum = 0;
    for (size_t i = 0; i < bpp; ++i) {
        out[i] = static_cast<uint8_t>(row[i] - (above[i] >> 1));
        sum += magnitudeOf(out[i]);
    }
    for (size_t i = bpp; i < length; ++i) {
        const unsigned mean = (unsigned{row[i - bpp]} + above[i]) >> 1;
        out[i] = static_cast<uint8_t>(row[i] - mean);
        sum += magnitudeOf(out[i]);
    }
    return sum;
}

size_t filterPaeth(const uint8_t* row, const uint8_t* above, size_t length, size_t bpp,
                   uint8_t* out) {
    uint32_t sum = 0;
    // With nothing to the left the predictor is the sample above.
    for (size_t i = 0; i < bpp; ++i) {
        out[i] = static_cast<uint8_t>(row[i] - above[i]);
        sum += magnitudeOf(out[i]);
    }
    for (size_t i = bpp; i < length; ++i) {
        // 16-bit lanes hold every intermediate value and vectorise twice as wide as ints.
        const int16_t left = row[i - bpp];
        const int16_t up = above[i];
        const int16_t upLeft = above[i - bpp];
        const int16_t toLeft = absolute(static_cast<int16_t>(up - upLeft));
        const int16_t toUp = absolute(static_cast<int16_t>(left - upLeft));
        const int16_t toUpLeft = absolute(static_cast<int16_t>(left + up - 2 * upLeft));
        const int16_t predictor = toLeft <= toUp && toLeft <= toUpLeft ? left
                                  : toUp <= toUpLeft                   ? up
                                                                       : upLeft;
        out[i] = static_cast<uint8_t>(row[i] - predictor);
        sum += magnitudeOf(out[i]);
    }
    return sum;
}

using FilterFunction = size_t (*)(const uint8_t*, const uint8_t*, size_t, size_t, uint8_t*);
// In the order of their type bytes.
constexpr FilterFunction kFilters[] = {filterNone, filterSub, filterUp, filterAverage, filterPaeth};

// One image row as the file stores it: the image's own bytes for RGBA, a flattened copy for RGB.
class RowReader {
  public:
    RowReader(const Image& image, PngFormat format)
        : image_(image), rgb_(format == PngFormat::Rgb) {
        if (rgb_) {
            const size_t length = static_cast<size_t>(image.width()) * 3;
            flat_[0] = std::vector<uint8_t>(length);
            flat_[1] = std::vector<uint8_t>(length);
        }
    }

    // Valid until the row after next is read.
    const uint8_t* row(int y) {
        const uint8_t* rgba = image_.pixels().data() + static_cast<size_t>(y) * image_.rowBytes();
        if (!rgb_) {
            return rgba;
        }
        std::vector<uint8_t>& to = flat_[static_cast<size_t>(y) & 1u];
        const size_t width = static_cast<size_t>(image_.width());
        for (size_t x = 0; x < width; ++x) {
            const unsigned a = rgba[x * 4 + 3];
            for (size_t c = 0; c < 3; ++c) {
                to[x * 3 + c] = static_cast<uint8_t>((rgba[x * 4 + c] * a + 127u) / 255u);
            }
        }
        return to.data();
    }

  private:
    const Image& image_;
    const bool rgb_;
    std::array<std::vector<uint8_t>, 2> flat_;
};

}  // namespace

int channels(PngFormat format) {
    return format == PngFormat::Rgb ? 3 : 4;
}

size_t scanlineBytes(int width, PngFormat format) {
    return 1 + static_cast<size_t>(width) * static_cast<size_t>(channels(format));
}

size_t countZeros(const uint8_t* samples, size_t length) {
    size_t zeros = 0;
    for (size_t i = 0; i < length; ++i) {
        zeros += samples[i] == 0 ? 1 : 0;
    }
    return zeros;
}

void writeScanlines(const Image& image, PngFormat format, FilterChoice choice, int firstRow,
                    int endRow, uint8_t* out) {
    const size_t pixelBytes = static_cast<size_t>(channels(format));
    const size_t length = scanlineBytes(image.width(), format) - 1;
    RowReader reader(image, format);
    const std::vector<uint8_t> zeros(length, 0);
    const uint8_t* above = firstRow > 0 ? reader.row(firstRow - 1) : zeros.data();
    std::vector<uint8_t> trial;
    std::vector<uint8_t> best;
    if (choice == FilterChoice::Adaptive) {
        trial.resize(length);
        best.resize(length);
    }
    for (int y = firstRow; y < endRow; ++y, out += length + 1) {
        const uint8_t* row = reader.row(y);
        if (choice == FilterChoice::None) {
            out[0] = kNone;
            filterNone(row, above, length, pixelBytes, out + 1);
        } else {
            Filter bestFilter = kNone;
            size_t bestMagnitude = SIZE_MAX;
            for (const Filter filter : {kNone, kSub, kUp, kAverage, kPaeth}) {
                const size_t m = kFilters[filter](row, above, length, pixelBytes, trial.data());
                if (m < bestMagnitude) {
                    bestMagnitude = m;
                    bestFilter = filter;
                    best.swap(trial);
                }
            }
            out[0] = bestFilter;
            std::memcpy(out + 1, best.data(), length);
        }
        above = row;
    }
}

}  // namespace petal::png_rows
