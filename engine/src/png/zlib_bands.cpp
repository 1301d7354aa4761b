#include "png/zlib_bands.h"

#include <zlib.h>

#include <algorithm>
#include <new>

namespace petal::zlib_bands {
namespace {

constexpr int kRawWindowBits = -15;  // negative: no zlib header or trailer of its own
constexpr int kMemLevel = 8;

// zlib's own match settings for levels 4..9 (its configuration table), kept when only the
// search is cut short.
struct LazyMatching {
    int goodLength, lazyLength, niceLength;
};
constexpr LazyMatching kLazyMatching[] = {{4, 4, 16},   {8, 16, 32},    {8, 16, 128},
                                          {8, 32, 128}, {32, 128, 258}, {32, 258, 258}};

}  // namespace

Piece deflatePiece(std::span<const uint8_t> data, size_t begin, size_t end, int level,
                   Strategy strategy, int maxChain) {
    Piece piece;
    z_stream stream{};
    const int zlibStrategy = strategy == Strategy::Runs ? Z_RLE : Z_FILTERED;
    if (deflateInit2(&stream, level, Z_DEFLATED, kRawWindowBits, kMemLevel, zlibStrategy) != Z_OK) {
        return piece;
    }
    if (maxChain > 0 && level >= 4 && level <= 9) {
        const LazyMatching& own = kLazyMatching[level - 4];
        deflateTune(&stream, own.goodLength, own.lazyLength, own.niceLength, maxChain);
    }
    // Runs never reach back further than one sample, so only matches need the data before.
    const size_t primed = strategy == Strategy::Runs ? 0 : std::min(begin, kDictionaryBytes);
    bool ok = primed == 0 || deflateSetDictionary(&stream, data.data() + begin - primed,
                                                  static_cast<uInt>(primed)) == Z_OK;
    const bool last = end == data.size();
    try {
        // Room for the worst case plus the sync flush's empty stored block.
        piece.bytes.resize(deflateBound(&stream, static_cast<uLong>(end - begin)) + 16);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (ok) {
        stream.next_in = const_cast<Bytef*>(data.data() + begin);  // zlib does not write input
        stream.avail_in = static_cast<uInt>(end - begin);
        stream.next_out = piece.bytes.data();
        stream.avail_out = static_cast<uInt>(piece.bytes.size());
        const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
        ok = (last ? result == Z_STREAM_END : result == Z_OK) && stream.avail_in == 0 &&
             stream.avail_out > 0;
    }
    if (ok) {
        piece.bytes.resize(stream.total_out);
        piece.adler =
            static_cast<uint32_t>(adler32(1, data.data() + begin, static_cast<uInt>(end - begin)));
        piece.crc = static_cast<uint32_t>(
            crc32(0, piece.bytes.data(), static_cast<uInt>(stream.total_out)));
        piece.ok = true;
    }
    deflateEnd(&stream);
    return piece;
}

std::array<uint8_t, 2> streamHeader(int level) {
    // CMF: deflate with a 32 KiB window. FLG: the level class, no preset dictionary, and the
    // check bits that make the pair a multiple of 31.
    const unsigned cmf = 0x78;
    const unsigned levelClass = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned flg = levelClass << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    return {static_cast<uint8_t>(cmf), static_cast<uint8_t>(flg)};
}

}  // namespace petal::zlib_bands
