// gl_context_sdl.h - the GLES 2.0 context of an SDL2 window, for the renderer.
//
// Asks SDL for an OpenGL ES 2.0 context (SDL_GL_CONTEXT_PROFILE_ES) with a double-buffered
// RGBA8 framebuffer on the given window. The game's frame is the design area's 3:4 part of the
// window (window_fit.h): the renderer draws into an offscreen framebuffer of that size, and
// present() shows it in the middle of the window between black bars (letterbox_frame.h), then
// swaps buffers. After the window changes size, fitToWindow() moves the frame. The window is
// not owned and must outlive the context.
#pragma once

#include <memory>

#include "desktop/letterbox_frame.h"

#include "desktop/window_fit.h"
#include "petal/runner/gl_context.h"

struct SDL_Window;

namespace runner {

/// Sets the GL attributes an ES 2.0 window needs; call before creating the window.
void requestGlesWindowAttributes();

class SdlGlContext : public petal::GlContext {
  public:
    /// A context on `window` (made with SDL_WINDOW_OPENGL), made current, with vsync asked
    /// for; null (logged under "nailart.window") when SDL cannot make one.
    static std::unique_ptr<SdlGlContext> create(SDL_Window* window);
    ~SdlGlContext() override;

    bool makeCurrent() override;
    void present() override;
    /// The window decides the size; always false.
    bool resizeFrame(int pixelsWide, int pixelsHigh) override;
    uint32_t frameFramebuffer() const override;
    int framePixelsWide() const override { return area().width; }
    int framePixelsHigh() const override { return area().height; }

    /// The window's drawable size in pixels.
    WindowSize drawableSize() const;
    /// Where the frame lies in the drawable.
    const DesignArea& area() const;
    /// Fits the frame to the window's drawable size again; false (logged) when it cannot.
    bool fitToWindow();
    const char* platformName() const override { return "sdl2"; }

  private:
    SdlGlContext(SDL_Window* window, void* context);

    SDL_Window* window_;
    void* context_;  // SDL_GLContext
    std::unique_ptr<LetterboxFrame> frame_;
};

}  // namespace runner
