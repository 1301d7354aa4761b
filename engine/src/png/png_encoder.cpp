#include "png/png_encoder.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <utility>

#include "core/parallel_tasks.h"
#include "png/png_rows.h"
#include "png/zlib_bands.h"

namespace petal::png_encoder {
namespace {

// Bands of about this many scanline bytes: small enough that a few cores share a photograph
// evenly, large enough that each band's flush and restart cost next to nothing.
constexpr size_t kBandBytes = size_t{128} * 1024;
// Past this many threads a photograph gains little and the threads cost more than they save.
constexpr int kMaxThreads = 8;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr uint8_t kColorTypeRgb = 2;
constexpr uint8_t kColorTypeRgba = 6;

// How a fast band is deflated follows the share of zeros in its filtered rows. Flat drawing
// (backgrounds, buttons, text: most samples zero) has shapes that repeat at a distance, where
// matching pays for its time; textured rows (photographs, noise) have few distant repeats and
// runs alone compress them as well, several times faster; so do nearly empty rows, where
// everything is one run. Between flat and textured (soft paint strokes) neither wins
// everywhere, so both are tried and the smaller kept.
constexpr double kEmptyZeroShare = 0.97;
constexpr double kFlatZeroShare = 0.9;
constexpr double kTexturedZeroShare = 0.7;

struct Setting {
    int level;
    png_rows::FilterChoice filter;
    bool strategyByContent;  // else always zlib_bands::Strategy::Filtered
    int maxChain;            // 0: the level's own search
};

Setting settingFor(PngCompression compression) {
    switch (compression) {
        case PngCompression::Fast:
            // A search of 4 places instead of level 4's 16: flat bands deflate a tenth
            // faster for half a percent more bytes.
            return {4, png_rows::FilterChoice::Adaptive, true, 4};
        case PngCompression::Compact:
            return {9, png_rows::FilterChoice::Adaptive, false, 0};
        case PngCompression::None:
            break;
    }
    return {0, png_rows::FilterChoice::None, false, 0};
}

// The band's piece, deflated as its content asks (see kFlatZeroShare).
zlib_bands::Piece deflateBand(const Setting& setting, std::span<const uint8_t> data, size_t begin,
                              size_t end) {
    using zlib_bands::Strategy;
    if (!setting.strategyByContent) {
        return zlib_bands::deflatePiece(data, begin, end, setting.level, Strategy::Filtered,
                                        setting.maxChain);
    }
    const double length = static_cast<double>(end - begin);
    const double zeros =
        static_cast<double>(png_rows::countZeros(data.data() + begin, end - begin));
    if (zeros >= kFlatZeroShare * length && zeros < kEmptyZeroShare * length) {
        return zlib_bands::deflatePiece(data, begin, end, setting.level, Strategy::Filtered,
                                        setting.maxChain);
    }
    zlib_bands::Piece runs =
        zlib_bands::deflatePiece(data, begin, end, setting.level, Strategy::Runs);
    if (zeros < kTexturedZeroShare * length || zeros >= kEmptyZeroShare * length || !runs.ok) {
        return runs;
    }
    zlib_bands::Piece matched = zlib_bands::deflatePiece(data, begin, end, setting.level,
                                                         Strategy::Filtered, setting.maxChain);
    return matched.ok && matched.bytes.size() < runs.bytes.size() ? std::move(matched)
                                                                  : std::move(runs);
}

void putBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value >> 24));
    out.push_back(static_cast<uint8_t>(value >> 16));
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

// A whole chunk whose data is at hand.
void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data,
              uint32_t length) {
    putBigEndian(out, length);
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    putBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + typeAt, length + 4)));
}

// How a picture's rows are cut and spread over threads; the file does not depend on the threads.
struct BandPlan {
    int bandRows = 1;  // rows deflated as one piece (the last band may hold fewer)
    int bands = 1;     // pieces in all
    int threads = 1;   // threads deflating them, the caller's included
};

// The plan `options` ask for on a `width` x `height` picture with `cores` usable cores.
BandPlan planBands(int width, int height, const PngEncodeOptions& options, int cores) {
    BandPlan plan;
    const size_t scanline = png_rows::scanlineBytes(width, options.format);
    plan.bandRows = options.bandRows > 0
                        ? options.bandRows
                        : static_cast<int>(std::max<size_t>(1, kBandBytes / scanline));
    plan.bandRows = std::min(plan.bandRows, std::max(1, height));
    plan.bands = (height + plan.bandRows - 1) / plan.bandRows;
    const int threads = options.threads > 0 ? options.threads : std::min(cores, kMaxThreads);
    plan.threads = std::clamp(threads, 1, plan.bands);
    return plan;
}

}  // namespace

std::vector<uint8_t> encode(const Image& image, const PngEncodeOptions& options,
                            std::string& error) {
    const Setting setting = settingFor(options.compression);
    const int width = image.width();
    const int height = image.height();
    const BandPlan plan = planBands(width, height, options, parallel_tasks::usableCores());
    const size_t scanline = png_rows::scanlineBytes(width, options.format);

    std::vector<uint8_t> scanlines;
    std::vector<zlib_bands::Piece> pieces;
    try {
        scanlines.resize(scanline * static_cast<size_t>(height));
        pieces.resize(static_cast<size_t>(plan.bands));
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return {};
    }
    auto bandRows = [&](int band) {
        const int first = band * plan.bandRows;
        return std::pair{first, std::min(height, first + plan.bandRows)};
    };
    // One task a band: filter its rows, then deflate them. A band's dictionary is the filtered
    // data of the bands above, so before deflating it waits until those are filtered; they were
    // handed out first and wait for nothing, so this is brief and never circular. Filtering
    // keeps a few rows of its own; running out of memory there must not escape a helper thread
    // (that would end the program).
    std::vector<std::atomic<bool>> filtered(static_cast<size_t>(plan.bands));
    std::atomic<bool> outOfMemory{false};
    parallel_tasks::runTasks(plan.bands, plan.threads, [&](int band) {
        const auto [first, end] = bandRows(band);
        const size_t begin = scanline * static_cast<size_t>(first);
        const size_t length = scanline * static_cast<size_t>(end - first);
        try {
            png_rows::writeScanlines(image, options.format, setting.filter, first, end,
                                     scanlines.data() + begin);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        }
        std::atomic<bool>& done = filtered[static_cast<size_t>(band)];
        done.store(true, std::memory_order_release);
        done.notify_all();
        const size_t reachBack = std::min(begin, zlib_bands::kDictionaryBytes);
        const int firstAbove = static_cast<int>((begin - reachBack) / scanline) / plan.bandRows;
        for (int above = firstAbove; above < band; ++above) {
            filtered[static_cast<size_t>(above)].wait(false, std::memory_order_acquire);
        }
        if (!outOfMemory) {
            pieces[static_cast<size_t>(band)] =
                deflateBand(setting, scanlines, begin, begin + length);
        }
    });
    if (outOfMemory) {
        error = "out of memory";
        return {};
    }

    size_t compressed = 2 + 4;
    for (const zlib_bands::Piece& piece : pieces) {
        if (!piece.ok) {
            error = "deflate failed";
            return {};
        }
        compressed += piece.bytes.size();
    }
    if (compressed > 0x7fffffffu) {
        error = "image data too large for one chunk";
        return {};
    }

    std::vector<uint8_t> out;
    try {
        out.reserve(sizeof kSignature + 25 + 12 + compressed + 12);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
        return {};
    }
    out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
    std::vector<uint8_t> header;
    putBigEndian(header, static_cast<uint32_t>(width));
    putBigEndian(header, static_cast<uint32_t>(height));
    // 8 bits a sample, deflate, the adaptive filter set, no interlacing.
    header.insert(header.end(),
                  {8, options.format == PngFormat::Rgb ? kColorTypeRgb : kColorTypeRgba, 0, 0, 0});
    putChunk(out, "IHDR", header.data(), static_cast<uint32_t>(header.size()));

    // One IDAT chunk: the zlib header, the pieces in order, the combined Adler-32. Its CRC is
    // combined from the pieces' CRCs, which their own threads computed.
    putBigEndian(out, static_cast<uint32_t>(compressed));
    const size_t typeAt = out.size();
    const std::array<uint8_t, 2> streamHeader = zlib_bands::streamHeader(setting.level);
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), streamHeader.begin(), streamHeader.end());
    uLong crc = crc32(0, out.data() + typeAt, 6);
    uLong adler = 1;
    for (size_t band = 0; band < pieces.size(); ++band) {
        const zlib_bands::Piece& piece = pieces[band];
        out.insert(out.end(), piece.bytes.begin(), piece.bytes.end());
        crc = crc32_combine(crc, piece.crc, static_cast<z_off_t>(piece.bytes.size()));
        const auto [first, end] = bandRows(static_cast<int>(band));
        adler = adler32_combine(adler, piece.adler,
                                static_cast<z_off_t>(scanline * static_cast<size_t>(end - first)));
    }
    const size_t adlerAt = out.size();
    putBigEndian(out, static_cast<uint32_t>(adler));
    crc = crc32(crc, out.data() + adlerAt, 4);
    putBigEndian(out, static_cast<uint32_t>(crc));

    putChunk(out, "IEND", nullptr, 0);
    return out;
}

}  // namespace petal::png_encoder
