/*
 * Keeps a picture's pixels on the CPU until a GL context can take them, then hands out the GL name
 * to draw it with. The pixels come from an image in memory, a decode job still running, a slot on
 * a shared atlas page, or a GL name made elsewhere. bindableName is where these paths meet: it
 * finishes a pending decode, uploads waiting pixels, applies a changed filter or moves the picture
 * off its page. Questions about opacity, content or decode failure can be asked earlier, and wait
 * for the job if it is still running. The list of loading textures and the live totals are shared
 * by all textures, so each change of size or loading state must keep them in step.
 */
#include "petal/texture.h"

#include <GLES2/gl2.h>

#include <utility>

#include "petal/log.h"
#include "petal/ref_ptr.h"
#include "petal/renderer.h"
#include "render/atlas_page.h"
#include "render/gl_objects.h"
#include "render/picture_jobs.h"
#include "render/pixel_ops.h"
#include "render/texture_binding.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.texture";

int64_t& liveCountValue() {
    static int64_t count = 0;
    return count;
}

int64_t& liveBytesValue() {
    static int64_t bytes = 0;
    return bytes;
}

// Textures whose pixels are still to come, in the order they were made.
// Never destroyed: textures held by other statics (the shared cache) leave it at exit.
std::vector<Texture*>& loadingTextures() {
    static auto* loading = new std::vector<Texture*>();
    return *loading;
}

}  // namespace

int64_t Texture::liveCount() {
    return liveCountValue();
}

int64_t Texture::liveBytes() {
    return liveBytesValue();
}

// Takes the old size out of the live totals before adding the new one, so every change of size
// must pass through here. An empty texture counts for nothing. A 100 x 50 texture adds 1 to the
// count and 100 * 50 * 4 = 20000 to the bytes; setSize(0, 0) takes both back. The product is
// widened to 64 bits before multiplying, so large sizes do not overflow an int.
void Texture::setSize(int width, int height) {
    if (!isEmpty()) {
        --liveCountValue();
        liveBytesValue() -= int64_t{pixelsWide_} * pixelsHigh_ * 4;
    }
    pixelsWide_ = width;
    pixelsHigh_ = height;
    if (!isEmpty()) {
        ++liveCountValue();
        liveBytesValue() += int64_t{pixelsWide_} * pixelsHigh_ * 4;
    }
}

Texture* Texture::createWithImage(const Image& image, TextureFilter filter) {
    auto* texture = new Texture();
    texture->filter_ = filter;
    if (!image.isEmpty()) {
        texture->setSize(image.width(), image.height());
        texture->pending_ = image;
        texture->opaque_ = pixel_ops::premultiply(texture->pending_);
        texture->opaqueRects_ = pixel_ops::opaqueRects(image, 1, kSmallestOpaqueRect);
        texture->contentRect_ = pixel_ops::contentRect(texture->pending_);
        // Without a current context the pixels stay in pending_, and bindableName uploads them on
        // the first call that has one.
        if (gl_objects::currentContextId() != 0) {
            texture->upload();
        }
    }
    return autoreleased(texture);
}

Texture* Texture::createLoading(std::shared_ptr<PictureJob> loading, int width, int height,
                                std::string name) {
    auto* texture = new Texture();
    texture->setSize(width, height);
    texture->loading_ = std::move(loading);
    // A null job leaves the texture off the list, since there is nothing to wait for. The list
    // holds plain pointers and owns nothing, so the destructor has to take a still loading texture
    // out.
    if (texture->loading_ != nullptr) {
        loadingTextures().push_back(texture);
    }
    texture->name_ = std::move(name);
    return autoreleased(texture);
}

// The decoded pixels go where the texture keeps them: its room on a page, or its own texture
// (now, or with the first current context). A picture that could not be decoded is the
// checkerboard at its size.
bool Texture::finishLoading() {
    const DecodedPicture& picture = picture_jobs::wait(loading_);
    Image pixels = picture.pixels;
    opaque_ = picture.opaque;
    opaqueRects_ = picture.opaqueRects;
    contentRect_ = picture.contentRect;
    if (!fitsHeader(picture)) {
        logDecodeFailure(picture);
        pixels = pixel_ops::checkerboard(pixelsWide_, pixelsHigh_);
        failedToDecode_ = true;
        opaque_ = true;
        opaqueRects_ = {{0, 0, pixelsWide_, pixelsHigh_}};
        contentRect_ = {0, 0, pixelsWide_, pixelsHigh_};
    }
    if (page_ != nullptr) {
        // The page's name belongs to another context. loading_ and the list entry are left as they
        // are, so a later call can try again.
        if (page_->contextId() != gl_objects::currentContextId()) {
            return false;
        }
        Renderer* renderer = Renderer::current();
        if (renderer != nullptr &&
            (renderer->isTextureInFlight(page_->glName()) || renderer->isQueued(page_->glName()))) {
            // Queued or unfinished drawings still use the page, so it is not written now. The
            // picture gets a temporary texture of its own, which bindableName returns until
            // moveOntoPage has run. The RefPtr in the callback keeps this texture alive until
            // then.
            const texture_binding::Restorer restore;
            stagedName_ = texture_binding::makeBoundTexture(pixels, filter_);
            pending_ = std::move(pixels);  // for the page
            renderer->runBetweenFrames([self = RefPtr<Texture>(this)] { self->moveOntoPage(); });
        } else {
            page_->uploadAt(pixels, pageX_, pageY_, true);
        }
    } else {
        pending_ = std::move(pixels);
    }
    // Only now is the job let go, because `picture` refers into it. decodedFrom_ does not keep it
    // alive, but lets leaveAtlas reuse the decoded pixels while someone else does.
    decodedFrom_ = std::exchange(loading_, nullptr);
    std::erase(loadingTextures(), this);
    return true;
}

// Between frames: the staged picture goes onto its page, which nothing waits on now.
void Texture::moveOntoPage() {
    // leaveAtlas may have run since this was scheduled; it clears both the staged name and the
    // page, and then there is nothing left to move.
    if (stagedName_ == 0 || page_ == nullptr ||
        page_->contextId() != gl_objects::currentContextId()) {
        return;
    }
    page_->uploadAt(pending_, pageX_, pageY_, true);
    gl_objects::releaseTexture(glContextId_ != 0 ? glContextId_ : page_->contextId(),
                               std::exchange(stagedName_, 0u));
    pending_ = Image();
}

void Texture::finishAllLoading(bool readyOnly) {
    if (gl_objects::currentContextId() == 0) {
        return;
    }
    // Works on a copy, because finishLoading erases the texture from the shared list and would
    // upset a loop over it.
    const std::vector<Texture*> loading = loadingTextures();
    for (Texture* texture : loading) {
        if (texture->loading_ != nullptr &&
            (!readyOnly || picture_jobs::isDone(texture->loading_))) {
            texture->finishLoading();
        }
    }
}

bool Texture::failedToDecode() const {
    if (loading_ != nullptr) {
        const DecodedPicture& picture = picture_jobs::wait(loading_);
        const bool failed = !fitsHeader(picture);
        if (failed) {
            logDecodeFailure(picture);
        }
        return failed;
    }
    return failedToDecode_;
}

// A decode gives pixels of the header's size, or none when it failed.
bool Texture::fitsHeader(const DecodedPicture& picture) const {
    return picture.pixels.width() == pixelsWide_ && picture.pixels.height() == pixelsHigh_;
}

// Once, by whichever learns of it first: the upload or a question about the picture.
void Texture::logDecodeFailure(const DecodedPicture& picture) const {
    if (std::exchange(decodeFailureLogged_, true)) {
        return;
    }
    logWarning("petal.texturecache",
               "load: %s: not usable as a texture (%s); drawing a checkerboard in its place",
               name_.c_str(),
               picture.error.empty() ? "another size than its header's" : picture.error.c_str());
}

bool Texture::isOpaque() const {
    if (loading_ != nullptr) {
        const DecodedPicture& picture = picture_jobs::wait(loading_);
        // A decode without pixels answers opaque, which is also what finishLoading records for the
        // checkerboard that replaces it.
        return picture.pixels.isEmpty() || picture.opaque;
    }
    return opaque_;
}

Texture::TexelRect Texture::contentRect() const {
    if (loading_ != nullptr) {
        const DecodedPicture& picture = picture_jobs::wait(loading_);
        return picture.pixels.isEmpty() ? TexelRect{0, 0, pixelsWide_, pixelsHigh_}
                                        : picture.contentRect;
    }
    return contentRect_;
}

// While loading, the result refers into the job's data, and finishLoading later gives up this
// texture's hold on that job. Use the reference at once instead of keeping it across a call that
// may finish the loading.
const std::vector<Texture::TexelRect>& Texture::opaqueRects() const {
    if (loading_ != nullptr) {
        const DecodedPicture& picture = picture_jobs::wait(loading_);
        if (!picture.pixels.isEmpty()) {
            return picture.opaqueRects;
        }
    }
    return opaqueRects_;
}

Texture* Texture::createEmpty() {
    return autoreleased(new Texture());
}

Texture* Texture::adoptGlTexture(uint32_t name, int width, int height) {
    auto* texture = new Texture();
    texture->glName_ = name;
    texture->glContextId_ = gl_objects::currentContextId();
    texture->setSize(width, height);
    // The sampling parameters of an adopted name are unknown here, so the first bindableName sets
    // them from filter_.
    texture->filterDirty_ = true;
    return autoreleased(texture);
}

Texture* Texture::createInPage(AtlasPage* page, int x, int y, int width, int height, bool opaque,
                               std::vector<TexelRect> opaqueRects, TexelRect contentRect,
                               std::shared_ptr<PictureJob> loading) {
    auto* texture = new Texture();
    texture->opaque_ = opaque;
    texture->opaqueRects_ = std::move(opaqueRects);
    texture->contentRect_ = contentRect;
    texture->loading_ = std::move(loading);
    if (texture->loading_ != nullptr) {
        loadingTextures().push_back(texture);
    }
    texture->filter_ = page->filter();
    texture->setSize(width, height);
    // The reference and the slot taken here are given back together by dropPage.
    page->retain();
    page->holdSlot(width, height);
    texture->page_ = page;
    texture->pageX_ = x;
    texture->pageY_ = y;
    const float side = static_cast<float>(page->side());
    // Size and offset as fractions of the page, first across, then down. A picture 64 wide at x =
    // 128 on a page of side 1024 gets 0.0625 and 0.125.
    texture->mapping_ = {static_cast<float>(width) / side, static_cast<float>(x) / side,
                         static_cast<float>(height) / side, static_cast<float>(y) / side};
    return autoreleased(texture);
}

// The pixel size and the live totals stay as they were, so the new name must have the same
// dimensions. It is also taken as already sampling with filter_, since the dirty mark is cleared.
// The old name is released under its own context id before that id is overwritten.
void Texture::replaceGlTexture(uint32_t name, bool opaque, std::vector<TexelRect> opaqueRects,
                               TexelRect contentRect) {
    contentRect_ = contentRect;
    gl_objects::releaseTexture(glContextId_, glName_);
    glName_ = name;
    glContextId_ = gl_objects::currentContextId();
    filterDirty_ = false;
    opaque_ = opaque;
    opaqueRects_ = std::move(opaqueRects);
}

void Texture::dropPage() {
    if (page_ != nullptr) {
        page_->dropSlot(pageX_, pageY_, pixelsWide_, pixelsHigh_);
        std::exchange(page_, nullptr)->release();
        mapping_ = {};
    }
}

// Another sampling than the page's: the texels go onto a texture of the texture's own.
bool Texture::leaveAtlas() {
    if (page_->contextId() != gl_objects::currentContextId()) {
        return false;
    }
    if (stagedName_ != 0) {  // the pixels are still at hand
        gl_objects::releaseTexture(page_->contextId(), std::exchange(stagedName_, 0u));
        dropPage();
        return upload();
    }
    // The decoded picture if it is still kept (no waiting for the page), else the page's texels.
    if (const std::shared_ptr<PictureJob> job = decodedFrom_.lock()) {
        const Image& decoded = picture_jobs::wait(job).pixels;
        // A failed decode does not match the size and is passed over, so the checkerboard is read
        // back from the page instead.
        if (decoded.width() == pixelsWide_ && decoded.height() == pixelsHigh_) {
            pending_ = decoded;
        }
    }
    if (pending_.isEmpty()) {
        pending_ = page_->readBack(pageX_, pageY_, pixelsWide_, pixelsHigh_);
    }
    if (pending_.isEmpty()) {
        // Nothing could be read, so the texture keeps its slot and the filter stays marked as
        // changed; the next bindableName tries again.
        return false;
    }
    dropPage();
    return upload();
}

Texture::~Texture() {
    if (loading_ != nullptr) {
        std::erase(loadingTextures(), this);
    }
    // The order matters: the staged name is released through page_, which dropPage clears, and
    // dropPage needs the size that setSize(0, 0) wipes.
    if (stagedName_ != 0 && page_ != nullptr) {
        gl_objects::releaseTexture(page_->contextId(), stagedName_);
    }
    dropPage();
    setSize(0, 0);
    gl_objects::releaseTexture(glContextId_, glName_);
}

Size Texture::contentSize() const {
    return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
}

// Only marks the change. GL is touched in bindableName, so this can be called without a context.
void Texture::setFilter(TextureFilter filter) {
    if (filter != filter_) {
        filter_ = filter;
        filterDirty_ = true;
    }
}

// Returns 0 when nothing can be bound now: an empty texture, no context, another context's name,
// or a failed upload. Call it with the drawing context current.
uint32_t Texture::bindableName() {
    const uint64_t context = gl_objects::currentContextId();
    if (isEmpty() || context == 0) {
        return 0;
    }
    // Whatever else has been decoded goes to GL with it: each upload may send a batch that
    // samples its page, and all at once that happens once.
    if (loading_ != nullptr) {
        finishAllLoading(true);
        if (loading_ != nullptr && !finishLoading()) {
            return 0;
        }
    }
    if (page_ != nullptr) {
        // A filter changed and then set back to the page's own needs no move, so the mark is
        // simply cleared.
        if (!filterDirty_ || filter_ == page_->filter()) {
            filterDirty_ = false;
            if (page_->contextId() != context) {
                return 0;
            }
            return stagedName_ != 0 ? stagedName_ : page_->glName();
        }
        return leaveAtlas() ? glName_ : 0;
    }
    if (glName_ == 0) {
        if (!upload()) {
            return 0;
        }
    } else if (glContextId_ != context) {
        return 0;  // made in another context; its name means nothing here
    }
    if (filterDirty_) {
        applyFilter();
    }
    return glName_;
}

// Needs a current context, the pixels in pending_ and no GL name held yet, since glName_ is
// overwritten without a release.
bool Texture::upload() {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    // Each side is checked by itself: with a limit of 4096, 5000 x 100 is refused however few
    // pixels it has. The size becomes 0 x 0, so bindableName returns 0 from then on without trying
    // again.
    if (pixelsWide_ > maxSide || pixelsHigh_ > maxSide) {
        logWarning(kTag, "%d x %d pixels exceed the GL limit of %d; the texture stays empty",
                   pixelsWide_, pixelsHigh_, maxSide);
        setSize(0, 0);
        pending_ = Image();
        return false;
    }
    const texture_binding::Restorer restore;
    glName_ = texture_binding::makeBoundTexture(pending_, filter_);
    glContextId_ = gl_objects::currentContextId();
    filterDirty_ = false;
    pending_ = Image();
    return true;
}

// Sampling parameters belong to the GL texture object, so glName_ must be of the current context;
// bindableName checks that first.
void Texture::applyFilter() {
    // Quads already queued with this texture were drawn before the change: send them first.
    if (Renderer* renderer = Renderer::current()) {
        renderer->forgetTexture(glName_);
        if (renderer->isTextureInFlight(glName_)) {
            renderer->countSyncCall("a sampling change of a texture in use");
        }
    }
    const texture_binding::Restorer restore;
    glBindTexture(GL_TEXTURE_2D, glName_);
    texture_binding::setBoundParameters(filter_);
    filterDirty_ = false;
}

}  // namespace petal
