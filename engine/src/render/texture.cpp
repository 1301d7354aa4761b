#include "petal/texture.h"

#include <GLES2/gl2.h>

#include "petal/log.h"
#include "petal/renderer.h"
#include "render/gl_objects.h"
#include "render/pixel_ops.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.texture";

// Sets wrapping (clamp to edge, so any size works) and sampling of the bound texture.
void setBoundParameters(TextureFilter filter) {
    const GLint sampling = filter == TextureFilter::Aliased ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
}

// Texture uploads bind on the side; the renderer's idea of the bound texture must stay true.
class BindingRestorer {
  public:
    BindingRestorer() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_); }
    ~BindingRestorer() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_)); }
    BindingRestorer(const BindingRestorer&) = delete;
    BindingRestorer& operator=(const BindingRestorer&) = delete;

  private:
    GLint previous_ = 0;
};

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

Texture::~Texture() {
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
    const BindingRestorer restore;
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide_, pixelsHigh_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pending_.pixels().data());
    setBoundParameters(filter_);
    glName_ = name;
    glContextId_ = gl_objects::currentContextId();
    filterDirty_ = false;
    pending_ = Image();
    return true;
}

void Texture::applyFilter() {
    // Quads already queued with this texture were drawn before the change: send them first.
    if (Renderer* renderer = Renderer::current()) {
        renderer->forgetTexture(glName_);
    }
    const BindingRestorer restore;
    glBindTexture(GL_TEXTURE_2D, glName_);
    setBoundParameters(filter_);
    filterDirty_ = false;
}

}  // namespace petal
