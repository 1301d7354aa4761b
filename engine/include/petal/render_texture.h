// petal/render_texture.h - a picture that nodes can be drawn into: an RGBA8 GL framebuffer.
//
// Between begin() and end(), every drawing of the current renderer (petal/renderer.h) lands in
// the render texture instead of the frame: visit any node tree with an identity parent transform
// and it appears as it would on a window of the render texture's size, one unit per pixel, origin
// at the lower-left corner. A new render texture is fully transparent.
//
// The render texture is also a node: it shows its picture through its display sprite, a child
// flipped vertically (GL keeps the first row at the bottom), centred on the node's position. The
// sprite's blend function is its own (default (ONE, ONE_MINUS_SRC_ALPHA); contents are
// premultiplied). Reading back gives an image in a file's top-down row order with straight alpha;
// saving writes a PNG into the writable directory through FileUtils, atomically.
//
// A picture drawn once and then only shown (a mask, scenery composed of still layers) is best
// kept (keepPicture): a software rasteriser keeps the framebuffer of a finished drawing attached
// to its texture, and each later draw that samples such a texture first stops to rasterise all
// that is queued before it. A kept picture lives on a plain texture instead, and the renderer
// knows its opaque rectangles (Texture::opaqueRects), so that it hides what lies under them.
//
// Needs a current GL context with a renderer for creation and for begin/clear/read. Failures log
// under "petal.rendertexture" and return null / false / an empty image.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "petal/color.h"
#include "petal/file_utils.h"
#include "petal/image.h"
#include "petal/node.h"
#include "petal/png_codec.h"
#include "petal/ref_ptr.h"

namespace petal {

class Sprite;
class Texture;

/// A rectangle of whole pixels of a render texture: columns x .. x + width, rows y .. y + height,
/// row 0 the bottom one (as GL and the render texture's own texture hold them).
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class RenderTexture : public Node {
  public:
    /// A transparent render texture of `pixelsWide` x `pixelsHigh` (1..GL limit), autoreleased;
    /// null (logged) without a current renderer or when GL refuses the framebuffer. Its GL
    /// texture may be one a render texture of that size used before (gone, or its picture kept,
    /// by the last frame at the latest), cleared as a new one: a few window-sized ones are kept
    /// for a while for that, so that a screen entered again makes no new storage.
    static RenderTexture* create(int pixelsWide, int pixelsHigh);
    /// Makes the storage of `count` render textures of `pixelsWide` x `pixelsHigh` ready ahead,
    /// within what is kept for reuse (see create), so that creating them later makes none: for a
    /// screen's idle time before a screen that creates them as it is built. The number of
    /// storages made (0 without a current renderer, or when enough wait already).
    static int prepareStorage(int pixelsWide, int pixelsHigh, int count);
    /// prepareStorage for `count` render textures of the current context's frame (as a still
    /// picture of the whole frame makes).
    static int prepareFrameStorage(int count);

    /// Sends later drawings here until end(); false (logged) when already begun or without a
    /// current renderer.
    bool begin();
    /// begin() with `units` (width and height > 0, finite) shown across the whole picture, as a
    /// frame shows the units its beginFrame names: a tree drawn for such a frame lands on the
    /// same pixels here when the picture has the frame's pixel size.
    bool beginShowing(Size units);
    /// begin() and then clear to (r, g, b, a), each 0..1.
    bool beginAndClear(float r, float g, float b, float a);
    /// Fills the whole picture with (r, g, b, a), each 0..1 (all four channels, whatever the
    /// colour mask). Works begun or not.
    void clear(float r, float g, float b, float a);
    /// Sends what was drawn and returns drawings to where they went before begin(); ignored
    /// (logged) when not begun.
    void end();
    /// True between begin() and end().
    bool isDrawing() const { return drawing_; }
    /// Ends the drawing into this render texture for good: between the next two frames
    /// (Renderer::runBetweenFrames) the picture is read back once and moves onto a plain GL
    /// texture, the same Texture object, with its opaque rectangles (up to four) found then;
    /// the framebuffer is let go of. Until then it shows as before. Afterwards begin() and
    /// clear() refuse (logged); reading back and saving still work. False (logged, nothing
    /// changed) while drawing or without a renderer in its GL context; true again once asked.
    bool keepPicture();
    /// True once the picture has moved onto its plain texture.
    bool isKept() const { return kept_; }

    /// The picture: rows top-down, straight alpha, pixelsWide x pixelsHigh. A pixel whose colour
    /// exceeds its alpha (alpha lowered under an alpha-only colour mask) reads back clamped to
    /// 255 per channel; alpha 0 reads back as transparent black.
    Image readImage();
    /// The pixels of `rect` exactly as held, into `into` (resized; its capacity is reused):
    /// premultiplied RGBA8, rows bottom-up, width x height x 4 bytes. A read-back: it waits for
    /// the drawings queued before it (counted as a sync call). False (logged, `into` emptied) for
    /// a rectangle not wholly inside the picture, while drawing, once kept or without its GL
    /// context.
    bool readPixelsIn(PixelRect rect, std::vector<uint8_t>& into);
    /// Puts `pixels` (as readPixelsIn gives them, for the same `rect`) into the picture
    /// unchanged, and widens its content rectangle over `rect`; an upload, counted as a sync call
    /// only when drawings already sent sample the picture. False (logged, nothing changed) for a
    /// size that does not match, a rectangle not wholly inside, while drawing, once kept or
    /// without its GL context.
    bool writePixelsIn(PixelRect rect, std::span<const uint8_t> pixels);
    /// Writes the picture as a PNG named `name` in the writable directory (or an absolute path
    /// inside it), atomically; Rgb flattens onto black. False (logged) on failure, leaving any
    /// earlier file as it was.
    bool savePng(std::string_view name, PngFormat format);
    /// savePng with the encoding and the write done in the background (FileUtils::
    /// writeBytesLater): the picture is read back now, and while the write is pending the
    /// texture cache shows these pixels for the file without reading it. A write that fails
    /// (logged when it is collected, as savePng logs it) removes the file that was there, so
    /// that no older picture passes for this one, and the cache lets go of the pixels; `done`
    /// (may be empty) hears how it ended, on this thread, once collected. False (logged, nothing
    /// handed over, any earlier file left as it was) when nothing can be read back or the file
    /// cannot be written at all (a name refused, a directory standing there).
    bool savePngLater(std::string_view name, PngFormat format,
                      std::function<void(const LaterWriteOutcome&)> done = {});

    /// The display sprite (a child, flipped vertically). Owned by this node.
    Sprite* sprite() const { return sprite_.get(); }
    /// The texture the picture lives in; owned by this node and its sprite.
    Texture* texture() const;
    int pixelsWide() const { return pixelsWide_; }
    int pixelsHigh() const { return pixelsHigh_; }

  protected:
    RenderTexture() = default;
    ~RenderTexture() override;

  private:
    bool setUp(int pixelsWide, int pixelsHigh);
    bool canTouchPixels(const char* call, PixelRect rect) const;
    void moveOntoPlainTexture();
    Image readKept() const;

    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    uint32_t framebuffer_ = 0;
    uint64_t glContextId_ = 0;
    bool drawing_ = false;
    bool keepAsked_ = false;
    bool kept_ = false;
    RefPtr<Texture> texture_;
    RefPtr<Sprite> sprite_;
};

}  // namespace petal
