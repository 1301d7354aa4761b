// Internal: one zlib stream (RFC 1950) made of pieces deflated side by side.
//
// The data is cut into pieces; each piece is deflated by its own raw deflate stream, primed with
// the 32 KiB of data before it so it loses almost nothing against one long stream, and ends with
// a sync flush (a byte boundary) so the pieces join one after another. The stream's Adler-32 is
// combined from the pieces' sums. The bytes depend only on the data, the cuts and the settings,
// never on the thread count.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace petal::zlib_bands {

/// Bytes before a piece that prime its dictionary (deflate's whole window).
inline constexpr size_t kDictionaryBytes = 32768;

/// One compressed piece, as `deflatePiece` leaves it.
struct Piece {
    std::vector<uint8_t> bytes;  ///< raw deflate data, ending on a byte boundary
    uint32_t adler = 1;          ///< Adler-32 of the piece's uncompressed data
    uint32_t crc = 0;            ///< CRC-32 of `bytes` (for the PNG chunk that carries them)
    bool ok = false;
};

/// How a piece looks for repeats: zlib's Z_FILTERED (matches of any distance, short ones left to
/// the literal codes, for filtered image rows) or Z_RLE (runs only: far faster, and as small on
/// textured rows where distant matches are rare).
enum class Strategy { Filtered, Runs };

/// Deflates `data[begin, end)` at zlib `level` (0..9) with `strategy`, priming the dictionary
/// with up to 32 KiB of `data` before `begin`; the piece ending at data.size() closes the stream.
/// `maxChain`, when positive, cuts the places searched for each match at levels 4..9 to that many
/// (zlib's other settings for the level kept): faster, a little larger. Safe to call for
/// different pieces of the same data on different threads.
Piece deflatePiece(std::span<const uint8_t> data, size_t begin, size_t end, int level,
                   Strategy strategy, int maxChain = 0);

/// The two-byte zlib header for a stream deflated at `level`.
std::array<uint8_t, 2> streamHeader(int level);

}  // namespace petal::zlib_bands
