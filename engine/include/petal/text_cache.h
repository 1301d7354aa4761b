// petal/text_cache.h - the pictures of TTF labels, kept so that the same text is drawn once.
//
// Every TTF label gets its picture through here: a description seen before (same text, family,
// size, box and alignment) is answered from memory, and only a new one goes to the shared
// rasterizer (petal/text_rasterizer.h). A screen built again, or a score label that returns to a
// value it showed, costs no layout and no call into the host. The least recently used pictures
// are dropped once their pixels pass the capacity; a picture larger than the whole capacity is
// never kept. Changing the shared rasterizer or its fonts empties the cache.
//
// Not thread-safe: used from the director's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "petal/label_ttf_desc.h"
#include "petal/text_rasterizer.h"

namespace petal {

/// Counts since the cache was made or its counts were reset.
struct TextCacheStats {
    uint64_t hits = 0;    ///< pictures answered from memory
    uint64_t misses = 0;  ///< pictures the rasterizer drew
    size_t entries = 0;   ///< pictures held now
    size_t bytes = 0;     ///< their pixel bytes
};

class TextCache {
  public:
    /// Pixel bytes kept by default: 4 MiB.
    static constexpr size_t kDefaultCapacityBytes = size_t{4} << 20;

    /// The cache every label uses.
    static TextCache& shared();

    /// The picture of `desc` (fields checked as for TextRasterizer::rasterize), from memory or
    /// drawn by the shared rasterizer and kept. The reference stays valid until the next call.
    const TextRaster& rasterFor(const LabelTTFDesc& desc);
    /// Drops every picture (counts stay).
    void clear();
    /// Sets the pixel bytes kept (0 keeps only empty pictures); drops pictures to fit.
    void setCapacityBytes(size_t bytes);
    size_t capacityBytes() const { return capacity_; }
    /// Hits, misses and what is held.
    TextCacheStats stats() const;
    /// Sets hits and misses back to 0.
    void resetCounts();

  private:
    struct KeyHash {
        size_t operator()(const LabelTTFDesc& desc) const;
    };
    struct Entry {
        LabelTTFDesc desc;
        TextRaster raster;
    };
    void trim();

    std::list<Entry> entries_;  // most recently used first
    std::unordered_map<LabelTTFDesc, std::list<Entry>::iterator, KeyHash> index_;
    TextRaster uncached_;  // the last picture too big to keep
    size_t capacity_ = kDefaultCapacityBytes;
    size_t bytes_ = 0;
    uint64_t hits_ = 0;
    uint64_t misses_ = 0;
};

}  // namespace petal
