/*
 * Keeps rendered label pictures, keyed by their full description, within a byte limit. entries_
 * holds them from most to least recently used, and index_ maps a description to its place in that
 * list; both must change together, with bytes_ as the sum of the kept pixels.
 */
#include "petal/text_cache.h"

#include <functional>
#include <string_view>

namespace petal {
namespace {

size_t pixelBytes(const TextRaster& raster) {
    return raster.image.pixels().size();
}

// Boost's hash_combine mixing step.
size_t combine(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

// Covers the text, family, size, dimensions and alignment, mixed in a fixed order so that swapping
// width and height changes the hash.
size_t TextCache::KeyHash::operator()(const LabelTTFDesc& desc) const {
    size_t hash = std::hash<std::string_view>{}(desc.text);
    hash = combine(hash, std::hash<std::string_view>{}(desc.fontFamily));
    hash = combine(hash, std::hash<float>{}(desc.fontSize));
    hash = combine(hash, std::hash<float>{}(desc.dimensions.width));
    hash = combine(hash, std::hash<float>{}(desc.dimensions.height));
    return combine(hash, static_cast<size_t>(desc.alignment));
}

TextCache& TextCache::shared() {
    static TextCache cache;
    return cache;
}

const TextRaster& TextCache::rasterFor(const LabelTTFDesc& desc) {
    if (const auto found = index_.find(desc); found != index_.end()) {
        ++hits_;
        // splice() relinks the node without copying it, so the iterator kept in index_ stays
        // valid.
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->raster;
    }
    ++misses_;
    TextRaster raster = TextRasterizer::shared().rasterize(desc);
    if (pixelBytes(raster) > capacity_) {
        // A picture too big to keep is held here only until the next such one or clear(), and so
        // is the returned reference.
        uncached_ = std::move(raster);
        return uncached_;
    }
    bytes_ += pixelBytes(raster);
    entries_.push_front({desc, std::move(raster)});
    index_.emplace(desc, entries_.begin());
    trim();
    return entries_.front().raster;
}

void TextCache::clear() {
    index_.clear();
    entries_.clear();
    uncached_ = {};
    bytes_ = 0;
}

void TextCache::setCapacityBytes(size_t bytes) {
    capacity_ = bytes;
    trim();
}

TextCacheStats TextCache::stats() const {
    return {.hits = hits_, .misses = misses_, .entries = entries_.size(), .bytes = bytes_};
}

void TextCache::resetCounts() {
    hits_ = 0;
    misses_ = 0;
}

// Drops the least recently used pictures until the rest fit; the newest one always fits, since
// a picture past the capacity is never kept.
void TextCache::trim() {
    // With a capacity of 100, adding 40 to 60 and 30 makes 130; dropping the oldest, of 30, leaves
    // 100, which fits.
    while (bytes_ > capacity_ && !entries_.empty()) {
        bytes_ -= pixelBytes(entries_.back().raster);
        // Must precede pop_back(), as the key is read from the entry being dropped.
        index_.erase(entries_.back().desc);
        entries_.pop_back();
    }
}

}  // namespace petal
