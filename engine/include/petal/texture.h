// petal/texture.h - a picture held by the graphics library, with premultiplied alpha.
//
// A texture is made from an Image (straight alpha, rows top-down); it premultiplies the pixels
// and uploads them to GL. When no GL context is current at creation the premultiplied pixels are
// kept and uploaded on first use. A texture that could not be made (empty or oversized image, a
// failed file) is an empty texture: 0 x 0 pixels, draws nothing, never null.
//
// Sizes need not be powers of two; texture coordinates clamp to the edge. Sampling is smooth
// (linear) by default and can be switched to aliased (nearest pixel) per texture. One pixel is one
// design unit: the content size equals the pixel size.
//
// Texture coordinates: v = 0 is the first row of the image (its top). Textures that belong to
// render textures hold their first row at the bottom of the drawing; their display sprites are
// flipped for that reason.
//
// A picture the texture cache loads may instead be drawn from a page shared with other small
// pictures (petal/texture_atlas.h): it keeps its size and its texture coordinates, and
// bindableName() names the page; the renderer moves the coordinates into the page with
// pageMapping(). Changing the sampling of such a texture moves it onto a GL texture of its own.
//
// A picture the texture cache loads is decoded on a worker thread (render/picture_jobs.h): the
// texture knows its size at once, from the file's header, and gets its pixels when it is first
// bound (bindableName) or its opacity is asked for, waiting for the decode then. A picture of a
// page that drawings in flight (or the batch) sample then is drawn from a texture of its own
// until the next frames' interval, when it moves onto the page: an upload never waits. A file whose
// header was sound but whose pixels cannot be decoded shows the stand-in's checkerboard at that
// size (logged once under "petal.texturecache").
//
// Reference counted (petal/ref.h): sprites and the texture cache each hold a reference. The GL
// object is deleted with the texture if the context that made it is still alive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "petal/geometry.h"
#include "petal/image.h"
#include "petal/ref.h"

namespace petal {

/// How a texture is sampled when drawn at another size.
enum class TextureFilter {
    Smooth,   ///< linear interpolation
    Aliased,  ///< nearest pixel, hard edges
};

class AtlasPage;
class PictureJob;
struct DecodedPicture;

class Texture : public Ref {
  public:
    /// A rectangle of texels: columns x .. x + width, rows y .. y + height (row 0 the top one).
    struct TexelRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool operator==(const TexelRect&) const = default;
    };
    /// Smallest area in texels an opaque rectangle must have to be kept (opaqueRects()).
    static constexpr int64_t kSmallestOpaqueRect = 32 * 32;

    /// Where the texture's coordinates lie in the GL texture bindableName() names:
    /// u' = u x uScale + uOffset, v' = v x vScale + vOffset.
    struct PageMapping {
        float uScale = 1.0f;
        float uOffset = 0.0f;
        float vScale = 1.0f;
        float vOffset = 0.0f;
    };

    /// A texture with the pixels of `image` (straight alpha, premultiplied here), autoreleased.
    /// An empty or oversized image gives an empty texture (logged when oversized).
    static Texture* createWithImage(const Image& image,
                                    TextureFilter filter = TextureFilter::Smooth);
    /// An empty texture (0 x 0, draws nothing), autoreleased.
    static Texture* createEmpty();

    /// Width in pixels; 0 when empty.
    int pixelsWide() const { return pixelsWide_; }
    /// Height in pixels; 0 when empty.
    int pixelsHigh() const { return pixelsHigh_; }
    /// Size in design units (equal to the pixel size).
    Size contentSize() const;
    /// True for a texture that draws nothing.
    bool isEmpty() const { return pixelsWide_ == 0 || pixelsHigh_ == 0; }

    /// True when every pixel is opaque (alpha 255), found once when the pixels are given; a
    /// render texture's is false (its pixels change as it is drawn into). The renderer draws
    /// such a texture without blending where that gives the same pixels (see renderer.h).
    /// Waits for a picture still loading.
    bool isOpaque() const;
    /// Rectangles of texels that are all opaque, found once when the pixels are given: the whole
    /// texture when isOpaque(), else the largest such rectangle of at least
    /// kSmallestOpaqueRect texels, or none (a render texture being drawn into has none; its
    /// kept picture has up to four, see RenderTexture::keepPicture). The renderer leaves out
    /// what such a rectangle covers under it (see renderer.h, "Hidden drawings").
    /// Waits for a picture still loading.
    const std::vector<TexelRect>& opaqueRects() const;
    /// The smallest rectangle of texels outside which every texel is zero in all four channels
    /// (a premultiplied transparent texel), found once when the pixels are given; empty when all
    /// are. A render texture's grows with what is drawn into it (RenderTarget::drawnInto) and
    /// starts empty. The renderer draws a quad only over the part of it that can sample inside
    /// (see renderer.h, "Fill"). Waits for a picture still loading.
    TexelRect contentRect() const;
    /// True while the pixels of a picture the cache loads are still to come (see above).
    bool isLoading() const { return loading_ != nullptr; }
    /// True when the picture the cache loaded could not be decoded, so that the texture draws a
    /// checkerboard at its header's size. Waits for a picture still loading.
    bool failedToDecode() const;

    /// The sampling; Smooth unless changed.
    TextureFilter filter() const { return filter_; }
    /// Changes the sampling; takes effect on the next draw.
    void setFilter(TextureFilter filter);

    /// For the renderer: the GL texture name, uploading pending pixels first; 0 when empty or
    /// when no context is current. Call only with a current GL context.
    uint32_t bindableName();
    /// True when the texture is drawn from a shared atlas page.
    bool isInAtlas() const { return page_ != nullptr && stagedName_ == 0; }
    /// For the renderer: how coordinates move into the page (identity when not in one).
    const PageMapping& pageMapping() const { return mapping_; }

    /// Number of non-empty textures alive in the process (render textures' included).
    static int64_t liveCount();
    /// Pixel bytes those textures hold (width x height x 4 each), in GL or waiting for upload;
    /// an atlased texture counts its own rectangle (the pages: TextureCache::atlasStats()).
    static int64_t liveBytes();

  protected:
    Texture() = default;
    ~Texture() override;

  private:
    friend class RenderTexture;
    friend class TextureAtlas;
    friend class TextureCache;
    friend class Renderer;  // widens a render texture's content as it draws into it

    // Adopts an existing GL texture made in the current context (render textures).
    static Texture* adoptGlTexture(uint32_t name, int width, int height);
    // A view of the `width` x `height` texels at (x, y) of `page` (atlases).
    // Without `loading`, the page holds the picture already.
    static Texture* createInPage(AtlasPage* page, int x, int y, int width, int height, bool opaque,
                                 std::vector<TexelRect> opaqueRects, TexelRect contentRect,
                                 std::shared_ptr<PictureJob> loading);
    // A picture of `width` x `height` on a texture of its own, its pixels those `loading` gives.
    static Texture* createLoading(std::shared_ptr<PictureJob> loading, int width, int height,
                                  std::string name);
    bool finishLoading();
    bool fitsHeader(const DecodedPicture& picture) const;
    void logDecodeFailure(const DecodedPicture& picture) const;
    // Finishes the textures still loading: only those whose decode is done when `readyOnly`.
    static void finishAllLoading(bool readyOnly);
    // Takes GL texture `name` (made in the current context, its parameters set) in place of its
    // own, which is let go of, with what is known of its pixels (render textures kept).
    void replaceGlTexture(uint32_t name, bool opaque, std::vector<TexelRect> opaqueRects,
                          TexelRect contentRect);
    bool leaveAtlas();
    void dropPage();
    bool upload();
    void applyFilter();
    void setSize(int width, int height);  // keeps the live counters true

    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    TextureFilter filter_ = TextureFilter::Smooth;
    bool filterDirty_ = false;
    bool opaque_ = false;
    bool failedToDecode_ = false;               // the checkerboard stands in for the picture
    mutable bool decodeFailureLogged_ = false;  // see logDecodeFailure
    std::vector<TexelRect> opaqueRects_;
    TexelRect contentRect_;  // set with the pixels
    uint32_t glName_ = 0;
    uint64_t glContextId_ = 0;
    Image pending_;              // premultiplied pixels waiting for a context
    AtlasPage* page_ = nullptr;  // retained while the texture is drawn from it
    int pageX_ = 0;
    int pageY_ = 0;
    PageMapping mapping_;
    void moveOntoPage();
    std::shared_ptr<PictureJob> loading_;    // the decode the pixels come from, until they are in
    std::weak_ptr<PictureJob> decodedFrom_;  // its pixels while the recent pictures keep them
    uint32_t stagedName_ = 0;  // an own texture for the picture until its page is free
    std::string name_;         // the file, for the log line of a failed decode
};

}  // namespace petal
