// Internal: one GL texture that many small pictures share (see petal/texture_atlas.h).
//
// Each picture is stored with its edge texels repeated kExtrusion times around it, so that
// sampling up to its border (linear or nearest) reads the same texels clamping to the edge of a
// texture of its own would. Room is found first among the blocks of pictures let go of (the
// smallest that holds the new one; what it leaves over is kept as up to two blocks), else with a
// skyline packer over the untouched part (as low as it goes, leftmost first). Once the last
// picture of the page is gone, the whole page is free again.
#pragma once

#include <cstdint>
#include <vector>

#include "petal/image.h"
#include "petal/ref.h"
#include "petal/texture.h"

namespace petal {

class AtlasPage : public Ref {
  public:
    /// Texels repeated around each picture.
    static constexpr int kExtrusion = 2;

    /// A page of `side` x `side` texels in the current context, sampled with `filter`,
    /// autoreleased; null when no context is current or GL cannot make it.
    static AtlasPage* create(int side, TextureFilter filter);

    /// Room for a picture of `width` x `height` (sides at most side() - 2 x kExtrusion); gives
    /// where its first texel goes; false when the page has no room.
    bool reserve(int width, int height, int& x, int& y);
    /// Stores `pixels` in the room reserve() gave at (x, y): premultiplied here unless
    /// `premultiplied` says they are already; true when every pixel is opaque.
    bool uploadAt(const Image& pixels, int x, int y, bool premultiplied);
    /// The pixels of a stored rectangle as they are on the page (premultiplied); needs the
    /// page's context current.
    Image readBack(int x, int y, int width, int height) const;

    /// One picture more or one less drawn from the page: the `width` x `height` texels at
    /// (x, y) that add() gave.
    void holdSlot(int width, int height);
    void dropSlot(int x, int y, int width, int height);

    uint32_t glName() const { return glName_; }
    uint64_t contextId() const { return contextId_; }
    TextureFilter filter() const { return filter_; }
    int side() const { return side_; }
    /// Pictures held.
    int slots() const { return slots_; }
    /// Texels of the pictures held (extrusion not counted).
    int64_t heldTexels() const { return heldTexels_; }

  protected:
    ~AtlasPage() override;

  private:
    AtlasPage() = default;
    struct Segment {
        int x = 0;
        int y = 0;  // first free row over x .. x + width
        int width = 0;
    };
    struct Block {
        int x = 0, y = 0, width = 0, height = 0;
    };
    bool lowestFit(size_t segment, int width, int height, int& y) const;
    bool reuseFreed(int width, int height, int& x, int& y);
    bool placeOnSkyline(int width, int height, int& x, int& y);
    void raise(size_t segment, int width, int top);

    uint32_t glName_ = 0;
    uint64_t contextId_ = 0;
    TextureFilter filter_ = TextureFilter::Smooth;
    int side_ = 0;
    int slots_ = 0;
    int64_t heldTexels_ = 0;
    std::vector<Segment> skyline_;
    std::vector<Block> freed_;  // room of pictures let go of, borders included
};

}  // namespace petal
