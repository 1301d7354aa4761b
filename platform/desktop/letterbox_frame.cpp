/*
 * Keeps an offscreen colour texture with its framebuffer and draws it as one textured quad into
 * the window's framebuffer. create() links the program, fills the vertex buffer and then makes the
 * first target through setArea(), which later makes a new one only when the size changes. For each
 * presented frame, show() clears the window, narrows the viewport to the area and draws the quad,
 * while a SavedState on its stack holds the caller's GL state.
 */
#include "desktop/letterbox_frame.h"

#include <GLES2/gl2.h>

#include "petal/log.h"
#include "petal/runner/gl_program.h"

namespace runner {
namespace {

constexpr const char* kTag = "nailart.window";

// Positions are already in clip space, so no matrix is needed: the viewport alone decides where
// the quad lands.
constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
varying vec2 v_texCoord;
void main() {
    v_texCoord = a_texCoord;
    gl_Position = vec4(a_position, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
})";

// x, y in clip space, then u, v: the whole viewport showing the whole picture.
constexpr GLfloat kQuad[] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, 1, 1, 1};
// Attribute locations fixed at link time, so show() can use them without looking them up.
constexpr GLuint kPosition = 0;
constexpr GLuint kTexCoord = 1;

// The state show() changes, put back when it goes out of scope.
class SavedState {
  public:
    // The caller's active unit must be read before unit 0 is selected, and the texture binding
    // after it, because each unit has its own binding. Unit 0 stays active for the rest of the
    // scope.
    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer_);
        glGetIntegerv(GL_VIEWPORT, viewport_);
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear_);
        glGetBooleanv(GL_COLOR_WRITEMASK, mask_);
        blend_ = glIsEnabled(GL_BLEND);
        scissor_ = glIsEnabled(GL_SCISSOR_TEST);
    }
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program_));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
        // The texture is rebound while unit 0 is still active; going back to the caller's unit
        // first would put it on the wrong unit.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_));
        glActiveTexture(static_cast<GLenum>(activeTexture_));
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer_));
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
        glClearColor(clear_[0], clear_[1], clear_[2], clear_[3]);
        glColorMask(mask_[0], mask_[1], mask_[2], mask_[3]);
        (blend_ ? glEnable : glDisable)(GL_BLEND);
        (scissor_ ? glEnable : glDisable)(GL_SCISSOR_TEST);
    }
    // A copy would restore the state a second time, at a moment when it may no longer be the right
    // one.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

  private:
    GLint program_ = 0;
    GLint arrayBuffer_ = 0;
    GLint activeTexture_ = GL_TEXTURE0;
    GLint texture_ = 0;
    GLint framebuffer_ = 0;
    GLint viewport_[4] = {};
    GLfloat clear_[4] = {};
    GLboolean mask_[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    GLboolean blend_ = GL_FALSE;
    GLboolean scissor_ = GL_FALSE;
};

}  // namespace

std::unique_ptr<LetterboxFrame> LetterboxFrame::create(DesignArea area) {
    std::unique_ptr<LetterboxFrame> frame(new LetterboxFrame());
    // On failure the unique_ptr destroys the half-made frame, and the destructor frees whatever
    // was already created.
    if (!frame->makeProgram() || !frame->setArea(area)) {
        return nullptr;
    }
    return frame;
}

// GL ignores the name 0 in these calls, so members that were never filled need no check.
LetterboxFrame::~LetterboxFrame() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteProgram(program_);
}

bool LetterboxFrame::makeProgram() {
    program_ = petal::linkGlProgram(kVertexShader, kFragmentShader,
                                    {{kPosition, "a_position"}, {kTexCoord, "a_texCoord"}}, kTag);
    if (program_ == 0) {
        return false;
    }
    // glUniform1i acts on the program in use, so this one is bound for a moment. The sampler's 0
    // means texture unit 0, the unit show() binds the picture on; the value stays with the program
    // and is set only once.
    GLint savedProgram = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &savedProgram);
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "u_texture"), 0);
    glUseProgram(static_cast<GLuint>(savedProgram));

    GLint savedBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &savedBuffer);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(savedBuffer));
    // glGetError also reports errors recorded earlier in the context, so creation needs a context
    // with none pending.
    return glGetError() == GL_NO_ERROR;
}

// Builds the new texture and framebuffer in locals and replaces the members only once they are
// complete, so after a failure the old picture can still be used. A successful call changes the id
// framebuffer() returns, so callers must ask for it again.
bool LetterboxFrame::makeTarget(int wide, int high) {
    GLint savedTexture = 0;
    GLint savedFramebuffer = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &savedTexture);
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &savedFramebuffer);
    GLuint texture = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The null data only reserves storage; the pixels are undefined until something is drawn into
    // them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, wide, high, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The picture lands on as many window pixels as it has: no filtering is ever needed.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // ES 2.0 samples textures whose sides are not powers of two, such as 540 x 720, only with edge
    // clamping and without mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // The check looks at the bound framebuffer, so it has to come before the old binding is put
    // back.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(savedTexture));
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(savedFramebuffer));
    if (!complete) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        petal::logError(kTag, "no %d x %d frame for the game", wide, high);
        return false;
    }
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    texture_ = texture;
    framebuffer_ = framebuffer;
    return true;
}

bool LetterboxFrame::setArea(DesignArea area) {
    if (area.width <= 0 || area.height <= 0) {
        return false;
    }
    // A mere move keeps the texture: a window going from 1280 x 720 to 1400 x 720 keeps a 540 x
    // 720 area and only x changes, from 370 to 430.
    if (texture_ == 0 || area.width != area_.width || area.height != area_.height) {
        if (!makeTarget(area.width, area.height)) {
            return false;
        }
    }
    // Stored only after the target exists, so the area's size always matches the texture's.
    area_ = area;
    return true;
}

void LetterboxFrame::show(WindowSize windowPixels) {
    // Must come before the first GL change below; it also selects texture unit 0 for the bind
    // further down.
    const SavedState saved;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // A scissor or colour mask left on would limit the clear, and blending would mix the picture
    // with the black by its alpha.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glViewport(0, 0, windowPixels.width, windowPixels.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // GL counts rows from the bottom; the area's y is from the top.
    glViewport(area_.x, windowPixels.height - area_.y - area_.height, area_.width, area_.height);
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // With a vertex buffer bound, the last argument is a byte offset: each vertex takes 16 bytes,
    // with the position at 0 and the texture coordinates at 8.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat), nullptr);
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(GLfloat),
                          reinterpret_cast<const void*>(2 * sizeof(GLfloat)));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

}  // namespace runner
