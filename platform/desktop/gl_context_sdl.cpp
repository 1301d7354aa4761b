/*
 * Ties an OpenGL ES 2.0 context to an SDL window and puts a letterboxed frame between the game and
 * the screen. The game draws into the frame's framebuffer, and present shows that frame in the
 * window and swaps. The window's attributes must be requested before the window is created, and
 * create comes after it.
 */
#include "desktop/gl_context_sdl.h"

#include <SDL.h>

#include "petal/log.h"

namespace runner {
namespace {

constexpr const char* kTag = "nailart.window";

}  // namespace

void requestGlesWindowAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

std::unique_ptr<SdlGlContext> SdlGlContext::create(SDL_Window* window) {
    if (window == nullptr) {
        petal::logError(kTag, "no window for a GL context");
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        petal::logError(kTag, "no OpenGL ES 2.0 context: %s", SDL_GetError());
        return nullptr;
    }
    // From here made owns the context, so the failing returns below delete it through the
    // destructor, which also copes with a frame_ that is still null.
    std::unique_ptr<SdlGlContext> made(new SdlGlContext(window, context));
    if (!made->makeCurrent()) {
        return nullptr;
    }
    made->frame_ = LetterboxFrame::create(fitDesignArea(made->drawableSize()));
    if (!made->frame_) {
        return nullptr;
    }
    if (SDL_GL_SetSwapInterval(1) != 0) {
        petal::logInfo(kTag, "no vsync (%s); the runner paces frames itself", SDL_GetError());
    }
    return made;
}

SdlGlContext::SdlGlContext(SDL_Window* window, void* context)
    : window_(window), context_(context) {}

SdlGlContext::~SdlGlContext() {
    // The order matters: willBeDestroyed and the frame's release need this context current and
    // alive, so it is detached and deleted last.
    makeCurrent();
    willBeDestroyed();
    frame_.reset();
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
}

bool SdlGlContext::makeCurrent() {
    if (SDL_GL_MakeCurrent(window_, context_) != 0) {
        petal::logError(kTag, "cannot make the window's GL context current: %s", SDL_GetError());
        return false;
    }
    didBecomeCurrent();
    return true;
}

void SdlGlContext::present() {
    // The drawable size is read anew each time, so the picture is placed for the window as it is
    // now.
    frame_->show(drawableSize());
    SDL_GL_SwapWindow(window_);
}

bool SdlGlContext::resizeFrame(int, int) {
    // The sizes asked for are ignored: the frame follows the window, through fitToWindow.
    return false;
}

uint32_t SdlGlContext::frameFramebuffer() const {
    return frame_->framebuffer();
}

WindowSize SdlGlContext::drawableSize() const {
    WindowSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

const DesignArea& SdlGlContext::area() const {
    return frame_->area();
}

bool SdlGlContext::fitToWindow() {
    return frame_->setArea(fitDesignArea(drawableSize()));
}

}  // namespace runner
