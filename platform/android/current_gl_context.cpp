/*
 * Wraps the EGL context that is current at the moment of the call and keeps only its handle and
 * the frame size. Later calls compare that handle with eglGetCurrentContext to learn whether GL
 * work would still reach the same context.
 */
#include "current_gl_context.h"

#include <EGL/egl.h>

#include "petal/log.h"

namespace {

class CurrentGlContext : public petal::GlContext {
  public:
    CurrentGlContext(EGLContext context, int pixelsWide, int pixelsHigh)
        : context_(context), wide_(pixelsWide), high_(pixelsHigh) {
        didBecomeCurrent();
    }
    ~CurrentGlContext() override {
        // After the host has switched or dropped its context, GL calls made from here would act on
        // another context or on none, so the notice is skipped.
        if (eglGetCurrentContext() == context_) {
            willBeDestroyed();
        }
    }

    bool makeCurrent() override {
        // The context is checked, not bound: no display or surface is kept for eglMakeCurrent, so
        // the host has to bind it first.
        if (eglGetCurrentContext() != context_) {
            petal::logWarning("petal.android", "the host's GL context is no longer current");
            return false;
        }
        didBecomeCurrent();
        return true;
    }
    void present() override {}  // the host swaps its own surface
    bool resizeFrame(int pixelsWide, int pixelsHigh) override {
        if (pixelsWide <= 0 || pixelsHigh <= 0) {
            petal::logWarning("petal.android", "resizeFrame: %d x %d is not a frame size",
                              pixelsWide, pixelsHigh);
            return false;
        }
        // Records the new size only; the surface itself is the host's to resize.
        wide_ = pixelsWide;
        high_ = pixelsHigh;
        return true;
    }
    uint32_t frameFramebuffer() const override { return 0; }
    int framePixelsWide() const override { return wide_; }
    int framePixelsHigh() const override { return high_; }
    const char* platformName() const override { return "host"; }

  private:
    EGLContext context_;
    int wide_;
    int high_;
};

}  // namespace

std::unique_ptr<petal::GlContext> adoptCurrentGlContext(int pixelsWide, int pixelsHigh) {
    const EGLContext context = eglGetCurrentContext();
    if (context == EGL_NO_CONTEXT) {
        return nullptr;
    }
    return std::make_unique<CurrentGlContext>(context, pixelsWide, pixelsHigh);
}
