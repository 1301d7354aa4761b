// petal/texture_atlas.h - small pictures drawn from shared GL textures (pages).
//
// The texture cache puts every picture it loads that fits (each side at most kLargestSide) into
// a page of kPageSide x kPageSide texels, one set of pages per sampling and per GL context, as it
// loads it. The Texture it gives is a view of a rectangle of the page: it keeps the picture's own
// size and texture coordinates (0..1 over the picture), and the renderer moves those into the
// page, so quads of every picture of one page form one run and one draw call. Each picture has
// its edge texels repeated around it on the page, so that it samples at its border exactly like a
// texture of its own that clamps to the edge; coordinates beyond 0..1 by more than a texel or two
// would reach the neighbours, which sprites never ask for.
//
// The room of a picture let go of is used again for later pictures, and a page whose last
// picture is gone is empty again; a picture let go of and loaded again gets room anew and the
// file's new pixels. At most one empty page per sampling is kept for the next pictures.
//
// A picture still being decoded (addLoading) gets its room at once and its texels when it is
// first drawn. A page that drawings in flight sample (Renderer::isTextureInFlight) takes a new
// picture only when no other page has room and a second page of its sampling exists already: an
// upload into it waits for those drawings.
//
// Pages are made only while a GL context is current; without one add() gives null and the
// caller makes a texture of its own. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "petal/image.h"
#include "petal/ref_ptr.h"
#include "petal/texture.h"

namespace petal {

class AtlasPage;
class PictureJob;

/// What the pages of an atlas hold.
struct AtlasStats {
    int pages = 0;           ///< pages alive in the atlas (empty ones included)
    int pictures = 0;        ///< pictures drawn from them
    int64_t pageTexels = 0;  ///< texels of those pages
    int64_t usedTexels = 0;  ///< texels of the pictures themselves (borders not counted)
};

class TextureAtlas {
  public:
    /// Side of a page in texels (smaller when GL's limit is).
    static constexpr int kPageSide = 2048;
    /// Largest side a picture may have to go into a page.
    static constexpr int kLargestSide = 512;

    /// An atlas with pages of `pageSide` x `pageSide` texels.
    explicit TextureAtlas(int pageSide = kPageSide);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    /// True when a picture of `width` x `height` pixels goes into pages.
    static bool takes(int width, int height);
    /// A texture of `image` (straight alpha) drawn from a page, autoreleased; null when the
    /// image is empty or too large for a page or no GL context is current.
    Texture* add(const Image& image, TextureFilter filter = TextureFilter::Smooth);
    /// A texture of `width` x `height` drawn from a page, its pixels those `job` decodes (see
    /// Texture::isLoading), autoreleased; null as add() gives null.
    Texture* addLoading(std::shared_ptr<PictureJob> job, int width, int height,
                        TextureFilter filter = TextureFilter::Smooth);
    /// Makes a page of `filter` holding no picture when the atlas has none, so that pictures
    /// added later (a coming screen's, while the pages of the screen still shown are in flight)
    /// need not wait for a page to be made. Nothing without a current GL context.
    void keepEmptyPage(TextureFilter filter = TextureFilter::Smooth);
    /// The pages' figures now.
    AtlasStats stats() const;

  private:
    AtlasPage* pageWithRoom(int width, int height, TextureFilter filter, int& x, int& y);
    int pageSideHere() const;

    int pageSide_;
    std::vector<RefPtr<AtlasPage>> pages_;
};

}  // namespace petal
