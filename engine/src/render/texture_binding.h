// Internal: the GL texture parameters every texture and atlas page uses, and the guard that keeps
// the renderer's idea of the bound texture true while a texture is uploaded on the side.
#pragma once

#include <GLES2/gl2.h>

#include "petal/image.h"
#include "petal/texture.h"

namespace petal::texture_binding {

// Sets wrapping (clamp to edge, so any size works) and sampling of the bound texture.
inline void setBoundParameters(TextureFilter filter) {
    const GLint sampling = filter == TextureFilter::Aliased ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, sampling);
}

// A new GL texture of `pixels` as they are (premultiplied, row 0 at v = 0), sampled with
// `filter`; left bound.
inline GLuint makeBoundTexture(const Image& pixels, TextureFilter filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width(), pixels.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.pixels().data());
    setBoundParameters(filter);
    return name;
}

// Texture uploads bind on the side; the binding is put back as it was.
class Restorer {
  public:
    Restorer() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_); }
    ~Restorer() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_)); }
    Restorer(const Restorer&) = delete;
    Restorer& operator=(const Restorer&) = delete;

  private:
    GLint previous_ = 0;
};

// A new RGBA8 texture of `pixelsWide` x `pixelsHigh` with storage and no pixels given, left bound
// (the storage of a render texture).
inline GLuint makeEmptyTexture(int pixelsWide, int pixelsHigh) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    return name;
}

// A framebuffer made for the moment over texture `name`, bound while it lives and deleted when it
// goes (framebuffer 0 is bound then, unless another was bound meanwhile): a texture left attached
// to a framebuffer would make the draws that later sample it wait.
class FramebufferOver {
  public:
    explicit FramebufferOver(GLuint name) {
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, name, 0);
    }
    ~FramebufferOver() { glDeleteFramebuffers(1, &framebuffer_); }
    FramebufferOver(const FramebufferOver&) = delete;
    FramebufferOver& operator=(const FramebufferOver&) = delete;

    bool isComplete() const {
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

  private:
    GLuint framebuffer_ = 0;
};

}  // namespace petal::texture_binding
