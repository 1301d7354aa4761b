// petal/runner/gl_context.h - an OpenGL ES 2.0 context and the frame it draws into.
//
// The renderer needs one current GL context. Implementations:
//   - the headless one here (EGL): Mesa's surfaceless platform when available, otherwise a
//     pbuffer on the default display. Frames go into an offscreen framebuffer of the asked size.
//   - a window context (SDL2) lives with the desktop runner, outside the engine; it derives from
//     GlContext the same way and draws into the window's own framebuffer (name 0).
//
// Every context gets a process-unique id. GL objects (textures, framebuffers) remember the id of
// the context they were made in and are deleted only while that context is alive; the deletion
// waits until it is current. Not thread-safe: one thread makes and uses contexts.
#pragma once

#include <cstdint>
#include <memory>

namespace petal {

class Renderer;

class GlContext {
  public:
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    virtual ~GlContext();

    /// Makes this context current on the calling thread; false (logged) on failure.
    virtual bool makeCurrent() = 0;
    /// Shows the finished frame (swaps buffers). A headless context has nothing to show and
    /// waits for GL to finish the frame instead, so the rasteriser's work never piles up.
    virtual void present() = 0;
    /// Changes the frame size in pixels (a window context follows its window instead); false
    /// (logged, size unchanged) when a side is not positive or the framebuffer cannot be made.
    virtual bool resizeFrame(int pixelsWide, int pixelsHigh) = 0;
    /// The GL framebuffer frames are drawn into: 0 for a window or pbuffer.
    virtual uint32_t frameFramebuffer() const = 0;
    /// Frame width in pixels.
    virtual int framePixelsWide() const = 0;
    /// Frame height in pixels.
    virtual int framePixelsHigh() const = 0;
    /// A short description of the platform in use ("surfaceless", "pbuffer", "sdl2").
    virtual const char* platformName() const = 0;

    /// Process-unique id, never 0.
    uint64_t id() const { return id_; }
    /// The context made current last (by any implementation), or null.
    static GlContext* current();
    /// The live context with `id`, or null once it is destroyed.
    static GlContext* find(uint64_t id);

    /// The renderer bound to this context (set by the renderer itself), or null.
    Renderer* renderer() const { return renderer_; }

  protected:
    GlContext();
    /// Implementations call this after a successful make-current: records the context as
    /// current and deletes GL objects whose deletion was waiting for it.
    void didBecomeCurrent();
    /// Implementations call this first in their destructor while the context is still current,
    /// so that waiting deletions run before the context goes.
    void willBeDestroyed();

  private:
    friend class Renderer;

    uint64_t id_ = 0;
    Renderer* renderer_ = nullptr;
};

/// Describes a headless context. A default-built value asks for a 640 x 480 frame.
struct HeadlessGlDesc {
    int framePixelsWide = 640;
    int framePixelsHigh = 480;
    /// Skip the surfaceless platform and use a pbuffer on the default display.
    bool forcePbuffer = false;
};

/// A headless GLES 2.0 context, made current; null (logged) when EGL offers none.
std::unique_ptr<GlContext> createHeadlessGlContext(const HeadlessGlDesc& desc = {});

/// Loads the GL driver and initialises the EGL display that createHeadlessGlContext(`desc`)
/// will use first, so that the context is made without that wait. Most of a headless launch's
/// GL time is the driver's loading: a runner can call this on another thread while it does
/// work that needs no GL, and join the thread before it makes the context. Logs nothing and
/// touches no state of the engine; optional (the context does the same when it is not done).
void preloadHeadlessGl(const HeadlessGlDesc& desc = {});

}  // namespace petal
