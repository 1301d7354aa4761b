#include "petal/texture.h"

#include <GLES2/gl2.h>

#include <utility>

#include "petal/log.h"
#include "petal/renderer.h"
#include "render/atlas_page.h"
#include "render/gl_objects.h"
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

}  // namespace

int64_t Texture::liveCount() {
    return liveCountValue();
}

int64_t Texture::liveBytes() {
    return liveBytesValue();
}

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
        if (gl_objects::currentContextId() != 0) {
            texture->upload();
        }
    }
    return autoreleased(texture);
}

Texture* Texture::createEmpty() {
    return autoreleased(new Texture());
}

Texture* Texture::adoptGlTexture(uint32_t name, int width, int height) {
    auto* texture = new Texture();
    texture->glName_ = name;
    texture->glContextId_ = gl_objects::currentContextId();
    texture->setSize(width, height);
    texture->filterDirty_ = true;
    return autoreleased(texture);
}

Texture* Texture::createInPage(AtlasPage* page, int x, int y, int width, int height, bool opaque,
                               std::vector<TexelRect> opaqueRects) {
    auto* texture = new Texture();
    texture->opaque_ = opaque;
    texture->opaqueRects_ = std::move(opaqueRects);
    texture->filter_ = page->filter();
    texture->setSize(width, height);
    page->retain();
    page->holdSlot(width, height);
    texture->page_ = page;
    texture->pageX_ = x;
    texture->pageY_ = y;
    const float side = static_cast<float>(page->side());
    texture->mapping_ = {static_cast<float>(width) / side, static_cast<float>(x) / side,
                         static_cast<float>(height) / side, static_cast<float>(y) / side};
    return autoreleased(texture);
}

void Texture::replaceGlTexture(uint32_t name, bool opaque, std::vector<TexelRect> opaqueRects) {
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
    pending_ = page_->readBack(pageX_, pageY_, pixelsWide_, pixelsHigh_);
    if (pending_.isEmpty()) {
        return false;
    }
    dropPage();
    return upload();
}

Texture::~Texture() {
    dropPage();
    setSize(0, 0);
    gl_objects::releaseTexture(glContextId_, glName_);
}

Size Texture::contentSize() const {
    return {static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_)};
}

void Texture::setFilter(TextureFilter filter) {
    if (filter != filter_) {
        filter_ = filter;
        filterDirty_ = true;
    }
}

uint32_t Texture::bindableName() {
    const uint64_t context = gl_objects::currentContextId();
    if (isEmpty() || context == 0) {
        return 0;
    }
    if (page_ != nullptr) {
        if (!filterDirty_ || filter_ == page_->filter()) {
            filterDirty_ = false;
            return page_->contextId() == context ? page_->glName() : 0;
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

bool Texture::upload() {
    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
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
