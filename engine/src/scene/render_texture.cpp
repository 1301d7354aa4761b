/*
 * Draws into a texture through a framebuffer object and shows the result through a child sprite.
 * create() sets up the target; begin() and end() push it onto and pop it from the current
 * renderer's targets; the pixels can then be read back, patched by rectangle or saved as PNG.
 * keepPicture() closes the drawing phase: a job run between frames moves the pixels onto a plain
 * texture and gives up the framebuffer, after which reading takes another route. Methods that call
 * GL directly flush the queued drawings first and call forgetGlState() afterwards, so that the
 * renderer does not rely on bindings they have changed.
 */
#include "petal/render_texture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/ref_ptr.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"
#include "render/gl_objects.h"
#include "render/pixel_ops.h"
#include "render/render_target_pool.h"
#include "render/texture_binding.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.rendertexture";
constexpr int kKeptOpaqueRects = 4;

}  // namespace

RenderTexture* RenderTexture::create(int pixelsWide, int pixelsHigh) {
    auto* renderTexture = new RenderTexture();
    // A failed setUp() may already have stored a texture and a framebuffer in the object;
    // release() lets the destructor give them back.
    if (!renderTexture->init() || !renderTexture->setUp(pixelsWide, pixelsHigh)) {
        renderTexture->release();
        return nullptr;
    }
    return autoreleased(renderTexture);
}

int RenderTexture::prepareStorage(int pixelsWide, int pixelsHigh, int count) {
    return render_target_pool::prepare(pixelsWide, pixelsHigh, count);
}

// Prepares storage of the current frame's pixel size; without a current context there is no such
// size and the answer is 0.
int RenderTexture::prepareFrameStorage(int count) {
    const GlContext* context = GlContext::current();
    return context == nullptr
               ? 0
               : prepareStorage(context->framePixelsWide(), context->framePixelsHigh(), count);
}

bool RenderTexture::setUp(int pixelsWide, int pixelsHigh) {
    Renderer* renderer = Renderer::current();
    if (renderer == nullptr) {
        logWarning(kTag, "create: no current GL context with a renderer");
        return false;
    }
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // Both sides must lie in 1..maxSide. With a limit of 4096, 4096 x 1 passes, while 4097 x 1 and
    // 0 x 16 are refused.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > maxSide || pixelsHigh > maxSide) {
        logWarning(kTag, "create: refused %d x %d pixels (1..%d)", pixelsWide, pixelsHigh, maxSide);
        return false;
    }
    // Queued drawings belong to the target bound now, so they go out before the framebuffer
    // binding changes below.
    renderer->flush();
    // Storage of a render texture of this size that is gone, else new; its pixels are cleared
    // below either way. The texture sets its sampling parameters when it is first bound.
    GLuint textureName = render_target_pool::take(pixelsWide, pixelsHigh);
    // Zero means that the pool had nothing to hand out. The new texture is entered there as lent,
    // so that its storage too is known to the pool.
    if (textureName == 0) {
        textureName = texture_binding::makeEmptyTexture(pixelsWide, pixelsHigh);
        render_target_pool::lend(textureName, pixelsWide, pixelsHigh);
    }
    // Adopted right away so that every failure below deletes the texture with its owner.
    texture_.reset(Texture::adoptGlTexture(textureName, pixelsWide, pixelsHigh));
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureName, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Stored before the status is judged, so that the destructor also releases an incomplete
    // framebuffer. The context id goes with it because a framebuffer name means something only in
    // the context that made it.
    framebuffer_ = framebuffer;
    glContextId_ = gl_objects::currentContextId();
    renderer->forgetGlState();
    if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        render_target_pool::disown(glContextId_, textureName);  // not to be handed out again
        logWarning(kTag, "create: framebuffer of %d x %d is not complete (0x%x)", pixelsWide,
                   pixelsHigh, status);
        return false;
    }
    // The size must be set before clear(), whose begin() passes it to the renderer as the size of
    // the target.
    pixelsWide_ = pixelsWide;
    pixelsHigh_ = pixelsHigh;
    clear(0.0f, 0.0f, 0.0f, 0.0f);

    const Size size{static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh)};
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    Sprite* display = Sprite::createWithTexture(texture_.get());
    // Texture row 0 holds the bottom of the drawing, while a sprite counts its rows from the top;
    // the flip puts the picture upright.
    display->setFlipY(true);
    // A sprite is anchored at its centre, so it sits at half the size: for 200 x 100 pixels that
    // is (100, 50).
    display->setPosition({size.width / 2, size.height / 2});
    sprite_.reset(display);
    addChild(display);
    return true;
}

RenderTexture::~RenderTexture() {
    // The renderer's target names the framebuffer released below, so an open drawing is ended
    // first.
    if (drawing_) {
        end();
    }
    gl_objects::releaseFramebuffer(glContextId_, framebuffer_);
}

Texture* RenderTexture::texture() const {
    return texture_.get();
}

// Shows one unit per pixel; beginShowing() takes another extent in units for the same pixels.
bool RenderTexture::begin() {
    return beginShowing({static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)});
}

bool RenderTexture::beginShowing(Size units) {
    if (drawing_) {
        logWarning(kTag, "begin: already drawing into this render texture");
        return false;
    }
    // Refused from the moment keepPicture() is asked, not only once the move has run: a drawing
    // begun in between could be left out of the kept picture.
    if (keepAsked_) {
        logWarning(kTag, "begin: the picture is kept; nothing more is drawn into it");
        return false;
    }
    Renderer* renderer = Renderer::current();
    if (renderer == nullptr || GlContext::current()->id() != glContextId_) {
        logWarning(kTag, "begin: its GL context is not current");
        return false;
    }
    // Pictures decoded by now go to GL first: once drawings sample a page, an upload into it
    // would wait for them.
    TextureCache::shared().sendReadyLoads();
    // A refused push leaves drawing_ false, so the caller owes an end() only after true.
    if (!renderer->pushTarget({framebuffer_, pixelsWide_, pixelsHigh_, units, texture_.get()})) {
        return false;
    }
    drawing_ = true;
    return true;
}

bool RenderTexture::beginAndClear(float r, float g, float b, float a) {
    if (!begin()) {
        return false;
    }
    clear(r, g, b, a);
    return true;
}

// Works inside an open drawing, which it leaves open, and outside one, where it opens and closes
// its own. When begin() refuses, as it does for a kept picture, nothing is cleared.
void RenderTexture::clear(float r, float g, float b, float a) {
    const bool wasDrawing = drawing_;
    if (!wasDrawing && !begin()) {
        return;
    }
    Renderer::current()->clear({r, g, b, a});
    if (!wasDrawing) {
        end();
    }
}

void RenderTexture::end() {
    if (!drawing_) {
        logWarning(kTag, "end: not drawing into this render texture");
        return;
    }
    // The flag drops even when no renderer is current; there is then no target to pop.
    drawing_ = false;
    if (Renderer* renderer = Renderer::current()) {
        renderer->popTarget();
    }
}

// Takes one of three routes: a kept picture is read by readKept(), an open drawing is read as it
// stands and stays open, and otherwise a begin() and end() pair surrounds the read. An empty image
// means that the picture could not be reached.
Image RenderTexture::readImage() {
    if (kept_) {
        return readKept();
    }
    const bool wasDrawing = drawing_;
    // A picture waiting to be kept is still read from its framebuffer, which begin() refuses.
    const bool keeping = std::exchange(keepAsked_, false);
    const bool begun = wasDrawing || begin();
    // Put back before the result is looked at, so that a failed begin() does not reopen the
    // picture for drawing.
    keepAsked_ = keeping;
    if (!begun) {
        return {};
    }
    Image image = Renderer::current()->readPixels();
    if (!wasDrawing) {
        end();
    }
    return image;
}

bool RenderTexture::keepPicture() {
    // A second request succeeds without queueing a second move.
    if (keepAsked_) {
        return true;
    }
    Renderer* renderer = Renderer::current();
    if (drawing_ || renderer == nullptr || GlContext::current()->id() != glContextId_) {
        logWarning(kTag, "keepPicture: %s",
                   drawing_ ? "still drawing into it" : "its GL context is not current");
        return false;
    }
    // From here begin(), readPixelsIn() and writePixelsIn() refuse, although the framebuffer lives
    // on until the queued move has run.
    keepAsked_ = true;
    // The captured reference keeps this object alive until the job runs, even if its other owners
    // let go of it earlier.
    renderer->runBetweenFrames(
        [kept = RefPtr<RenderTexture>(this)] { kept->moveOntoPlainTexture(); });
    return true;
}

// Between frames, nothing queued: the read-back and the upload wait for nothing.
void RenderTexture::moveOntoPlainTexture() {
    Renderer* renderer = Renderer::current();
    // If the context is not current when the job runs, the picture stays in its framebuffer. kept_
    // then remains false, so readImage() still takes the framebuffer route.
    if (renderer == nullptr || GlContext::current()->id() != glContextId_ || kept_) {
        return;
    }
    renderer->flush();
    // GL's rows bottom-up, as the texture holds them: texture row 0 is the drawing's bottom.
    Image pixels = Image::blank(pixelsWide_, pixelsHigh_);
    renderer->countReadBack("a kept render texture's read-back");
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixelsWide_, pixelsHigh_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.mutableData());
    const GLuint name = texture_binding::makeBoundTexture(pixels, texture_->filter());
    renderer->forgetGlState();
    std::vector<Texture::TexelRect> rects =
        pixel_ops::opaqueRects(pixels, kKeptOpaqueRects, Texture::kSmallestOpaqueRect);
    // Opaque as a whole only if a single rectangle covers everything: in a 64 x 64 picture, one of
    // 64 x 63 is not enough.
    const bool opaque =
        rects.size() == 1 && rects[0].width == pixelsWide_ && rects[0].height == pixelsHigh_;
    // The Texture object stays and only the GL texture under it changes, so the display sprite and
    // other holders need no update.
    texture_->replaceGlTexture(name, opaque, std::move(rects), pixel_ops::contentRect(pixels));
    // Released only now that the pixels have been read. The member becomes 0, so the destructor
    // does not hand in the same name a second time.
    gl_objects::releaseFramebuffer(glContextId_, std::exchange(framebuffer_, 0u));
    kept_ = true;
}

// The kept texture read through a framebuffer made for the moment.
Image RenderTexture::readKept() const {
    Renderer* renderer = Renderer::current();
    const uint32_t name = texture_->bindableName();
    if (renderer == nullptr || name == 0) {
        logWarning(kTag, "readImage: its GL context is not current");
        return {};
    }
    renderer->flush();
    Image image = Image::blank(pixelsWide_, pixelsHigh_);
    {
        const texture_binding::FramebufferOver over(name);
        renderer->countReadBack("a kept render texture's read-back");
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, pixelsWide_, pixelsHigh_, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.mutableData());
    }
    // Called after the block has closed, so that what the temporary framebuffer does on its way
    // out is covered too.
    renderer->forgetGlState();
    // GL delivers the bottom row first, whereas the returned image starts at the top.
    image.flipVertically();
    // The texture holds colours multiplied by alpha; half-opaque red stored as (128, 0, 0, 128)
    // becomes (255, 0, 0, 128).
    pixel_ops::unpremultiply(image);
    return image;
}

// The common gate of readPixelsIn() and writePixelsIn(). The rectangle must be non-empty and lie
// wholly inside: in a picture 100 wide, x 90 with width 10 passes and width 11 is refused, not
// clipped. `call` only names the caller in the log.
bool RenderTexture::canTouchPixels(const char* call, PixelRect rect) const {
    if (rect.isEmpty() || rect.x < 0 || rect.y < 0 || rect.x + rect.width > pixelsWide_ ||
        rect.y + rect.height > pixelsHigh_) {
        logWarning(kTag, "%s: refused %d x %d pixels at (%d, %d) of a %d x %d picture", call,
                   rect.width, rect.height, rect.x, rect.y, pixelsWide_, pixelsHigh_);
        return false;
    }
    if (drawing_ || keepAsked_ || Renderer::current() == nullptr ||
        GlContext::current()->id() != glContextId_) {
        logWarning(kTag, "%s: %s", call,
                   drawing_     ? "still drawing into it"
                   : keepAsked_ ? "the picture is kept"
                                : "its GL context is not current");
        return false;
    }
    return true;
}

// Rows arrive bottom-up with colours still multiplied by alpha, unlike those of readImage(), and
// rect.y counts from the picture's bottom row.
bool RenderTexture::readPixelsIn(PixelRect rect, std::vector<uint8_t>& into) {
    // Emptied before the checks, so a refused call does not leave old pixels behind.
    into.clear();
    if (!canTouchPixels("readPixelsIn", rect)) {
        return false;
    }
    Renderer* renderer = Renderer::current();
    renderer->flush();
    // Four bytes per pixel without row padding, so 16 x 8 pixels take 512 bytes. The sides are
    // widened before multiplying, which keeps the product out of int.
    into.resize(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 4u);
    renderer->countReadBack("a render texture's rectangle read back");
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(rect.x, rect.y, rect.width, rect.height, GL_RGBA, GL_UNSIGNED_BYTE, into.data());
    renderer->forgetGlState();
    return true;
}

// Expects the layout readPixelsIn() delivers: the bottom row first, tightly packed, four bytes per
// pixel. The upload goes straight into the texture, without the framebuffer.
bool RenderTexture::writePixelsIn(PixelRect rect, std::span<const uint8_t> pixels) {
    if (!canTouchPixels("writePixelsIn", rect)) {
        return false;
    }
    const size_t expected = static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height) * 4u;
    if (pixels.size() != expected) {
        logWarning(kTag, "writePixelsIn: %zu bytes for %d x %d pixels", pixels.size(), rect.width,
                   rect.height);
        return false;
    }
    Renderer* renderer = Renderer::current();
    const uint32_t name = texture_->bindableName();
    // Drawings queued that sample the picture see it as it was; those into it land first.
    renderer->sendDrawingsOf(name);
    renderer->flush();
    if (renderer->isTextureInFlight(name)) {
        renderer->countSyncCall("an upload into a render texture drawings sample");
    }
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, rect.width, rect.height, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels.data());
    renderer->forgetGlState();
    Texture::TexelRect& content = texture_->contentRect_;
    // An empty content rectangle is replaced, not merged: one at (0, 0) would stretch a write of 4
    // x 4 at (20, 5) to 24 x 9 from the origin.
    if (content.width <= 0 || content.height <= 0) {
        content = {rect.x, rect.y, rect.width, rect.height};
    } else {
        // Grows the content to the box around both rectangles and never shrinks it, even if the
        // new pixels are transparent. 10 x 10 at (0, 0) joined with 4 x 4 at (20, 5) gives 24 x 10
        // at (0, 0).
        const int x0 = std::min(content.x, rect.x);
        const int y0 = std::min(content.y, rect.y);
        const int x1 = std::max(content.x + content.width, rect.x + rect.width);
        const int y1 = std::max(content.y + content.height, rect.y + rect.height);
        content = {x0, y0, x1 - x0, y1 - y0};
    }
    return true;
}

namespace {

// A string_view need not end in a zero byte, so its length is passed along with the pointer.
void logNotWritten(std::string_view name) {
    logWarning(kTag, "savePng: %.*s: not written", static_cast<int>(name.size()), name.data());
}

// The picture read back for saving; empty, logged, when there is none.
Image imageToSave(RenderTexture& texture, std::string_view name) {
    Image image = texture.readImage();
    if (image.isEmpty()) {
        logWarning(kTag, "savePng: %.*s: nothing to save", static_cast<int>(name.size()),
                   name.data());
    }
    return image;
}

// `name` as a path inside the writable directory, as the texture cache knows the file.
std::string writablePathOf(std::string_view name) {
    return name.starts_with('/') ? std::string(name)
                                 : FileUtils::shared().writablePath() + std::string(name);
}

}  // namespace

bool RenderTexture::savePng(std::string_view name, PngFormat format) {
    const Image image = imageToSave(*this, name);
    if (image.isEmpty()) {
        return false;
    }
    const std::vector<uint8_t> bytes = encodePng(image, {.format = format});
    // No bytes means that encoding failed; this and a failed write are reported alike, and the
    // cache remembers nothing.
    if (bytes.empty() || !FileUtils::shared().writeBytes(name, bytes)) {
        logNotWritten(name);
        return false;
    }
    // Whoever shows the file next takes these pixels, as the file decodes, without decoding it.
    TextureCache::shared().rememberPicture(writablePathOf(name), bytes, image, format);
    return true;
}

// The pixels are read back during this call, while encoding and writing come later. True therefore
// means only that the write was accepted; its outcome reaches `done`.
bool RenderTexture::savePngLater(std::string_view name, PngFormat format,
                                 std::function<void(const LaterWriteOutcome&)> done) {
    Image image = imageToSave(*this, name);
    if (image.isEmpty()) {
        return false;
    }
    const std::string path = writablePathOf(name);
    // The ticket is known only after the write has been queued, so the callback shares a slot that
    // is filled in at the end of this method.
    auto ticket = std::make_shared<uint64_t>(0);
    LaterWrite write;
    // The writer encodes the pixels and a worker makes them ready for a texture: both only
    // read them, so the picture is shared rather than copied.
    write.make = [image, format] { return encodePng(image, {.format = format}); };
    write.removeEarlierOnFailure = true;
    // The name is copied because the caller's view may be gone when the callback runs.
    write.done = [ticket, shown = std::string(name), done = std::move(done)](
                     const LaterWriteOutcome& outcome, std::span<const uint8_t> bytes) {
        if (!outcome.written) {
            logNotWritten(shown);
        }
        // Settled after a failed write as well, so the cache learns the end of either outcome.
        TextureCache::unwrittenPictureSettled(*ticket, bytes);
        if (done) {
            done(outcome);
        }
    };
    if (!FileUtils::shared().writeBytesLater(path, std::move(write))) {
        logNotWritten(name);
        return false;
    }
    // Whoever shows the file next takes these pixels, without waiting for the file.
    *ticket = TextureCache::shared().rememberUnwrittenPicture(path, std::move(image), format);
    return true;
}

}  // namespace petal
