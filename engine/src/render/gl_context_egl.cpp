// The headless GL context: EGL on Mesa's surfaceless platform, or a pbuffer on the default
// display where that platform is missing.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <string_view>

#include "petal/log.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.gl";

// Compares whole space-separated words, because a plain substring search would also accept a
// longer extension that merely contains the name. For the last word `space` is npos, so substr()
// takes all that remains and the loop ends. A null list, which EGL returns when the query fails,
// counts as having no extensions.
bool hasExtension(const char* list, std::string_view name) {
    if (list == nullptr) {
        return false;
    }
    std::string_view rest(list);
    while (!rest.empty()) {
        const size_t space = rest.find(' ');
        if (rest.substr(0, space) == name) {
            return true;
        }
        if (space == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(space + 1);
    }
    return false;
}

// Displays are initialised once and never terminated: eglTerminate would end the contexts of
// every other user of the same display, and Mesa leaks driver memory when it unloads the driver.
bool useDisplay(EGLDisplay display) {
    EGLint major = 0;
    EGLint minor = 0;
    return eglInitialize(display, &major, &minor) == EGL_TRUE;
}

// The colour sizes are minimums to EGL, not exact values. The pbuffer bit is demanded for the
// surfaceless platform too, so one configuration request serves both. EGL reports success even
// when nothing matches, hence the test of `count`.
EGLConfig chooseConfig(EGLDisplay display) {
    const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(display, attributes, &config, 1, &count) != EGL_TRUE || count < 1) {
        return nullptr;
    }
    return config;
}

// Runs in one of two modes fixed by start(). Surfaceless has no EGL surface and draws into a
// framebuffer object of its own; pbuffer mode draws into the surface, so framebuffer_ stays 0,
// which is GL's name for the surface's framebuffer. The destructor copes with whatever a failed
// start() left half made.
class HeadlessGlContext final : public GlContext {
  public:
    HeadlessGlContext() = default;
    ~HeadlessGlContext() override;

    // Tries one platform; false (logged at Info) when it is not available.
    bool start(bool surfaceless, int width, int height);

    bool makeCurrent() override;
    // There is no window to swap to, so the frame ends by blocking until GL has carried out all
    // the drawing.
    void present() override { glFinish(); }
    bool resizeFrame(int pixelsWide, int pixelsHigh) override;
    uint32_t frameFramebuffer() const override { return framebuffer_; }
    int framePixelsWide() const override { return width_; }
    int framePixelsHigh() const override { return height_; }
    const char* platformName() const override { return surfaceless_ ? "surfaceless" : "pbuffer"; }

  private:
    bool makeFrame(int width, int height);
    bool makeFrameBuffers(int width, int height);
    void dropFrame();

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
    EGLSurface surface_ = EGL_NO_SURFACE;
    bool surfaceless_ = false;
    // Set once eglInitialize has succeeded; without it the destructor makes no calls on the
    // display.
    bool displayInUse_ = false;
    GLuint framebuffer_ = 0;
    GLuint colorbuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

// The client extensions are queried without a display because none has been obtained yet. Both are
// needed: one provides the platform, the other the function that opens it. They are checked before
// the lookup because eglGetProcAddress may return a non-null pointer even for a function that is
// not supported.
EGLDisplay surfacelessDisplay() {
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") ||
        !hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        return EGL_NO_DISPLAY;
    }
    const auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay == nullptr) {
        return EGL_NO_DISPLAY;
    }
    return getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

// Each step needs the one before it: display, configuration, context, surface, make-current,
// frame. On failure it returns without undoing anything and leaves that to the destructor, so a
// failed object is to be thrown away, not started again.
bool HeadlessGlContext::start(bool surfaceless, int width, int height) {
    surfaceless_ = surfaceless;
    display_ = surfaceless ? surfacelessDisplay() : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    const char* what = platformName();
    if (display_ == EGL_NO_DISPLAY || !useDisplay(display_)) {
        logInfo(kTag, "%s: no EGL display", what);
        return false;
    }
    displayInUse_ = true;
    // In this mode the context is made current with EGL_NO_SURFACE, which EGL accepts only with
    // this extension.
    if (surfaceless &&
        !hasExtension(eglQueryString(display_, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context")) {
        logInfo(kTag, "%s: EGL_KHR_surfaceless_context is missing", what);
        return false;
    }
    config_ = chooseConfig(display_);
    if (config_ == nullptr || eglBindAPI(EGL_OPENGL_ES_API) != EGL_TRUE) {
        logInfo(kTag, "%s: no RGBA8 OpenGL ES 2 configuration", what);
        return false;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttributes);
    if (context_ == EGL_NO_CONTEXT) {
        logInfo(kTag, "%s: eglCreateContext failed (0x%x)", what, eglGetError());
        return false;
    }
    if (!surfaceless) {
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        surface_ = eglCreatePbufferSurface(display_, config_, surfaceAttributes);
        if (surface_ == EGL_NO_SURFACE) {
            logInfo(kTag, "%s: eglCreatePbufferSurface failed (0x%x)", what, eglGetError());
            return false;
        }
    }
    // Must come before makeFrame() and glGetString(), which need a current context.
    if (!makeCurrent()) {
        return false;
    }
    if (surfaceless) {
        if (!makeFrame(width, height)) {
            logInfo(kTag, "%s: the frame's framebuffer cannot be made", what);
            return false;
        }
    } else {
        width_ = width;
        height_ = height;
    }
    logInfo(kTag, "headless context on %s: %s, %s", what,
            reinterpret_cast<const char*>(glGetString(GL_VERSION)),
            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

HeadlessGlContext::~HeadlessGlContext() {
    // GL objects can be deleted by name only while this context is current; otherwise they go when
    // EGL destroys the context. willBeDestroyed() is called here because the base destructor runs
    // only after eglDestroyContext, too late for GL calls.
    if (context_ != EGL_NO_CONTEXT && eglGetCurrentContext() == context_) {
        willBeDestroyed();
        dropFrame();
    }
    if (display_ != EGL_NO_DISPLAY && displayInUse_) {
        // EGL puts off destroying a context or surface that is still current, so it is unbound
        // first.
        if (eglGetCurrentContext() == context_) {
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        }
        if (surface_ != EGL_NO_SURFACE) {
            eglDestroySurface(display_, surface_);
        }
        if (context_ != EGL_NO_CONTEXT) {
            eglDestroyContext(display_, context_);
        }
    }
}

// surface_ is EGL_NO_SURFACE in surfaceless mode. Waiting deletions run only after the switch
// succeeded; otherwise they would hit names in another context.
bool HeadlessGlContext::makeCurrent() {
    if (eglMakeCurrent(display_, surface_, surface_, context_) != EGL_TRUE) {
        logWarning(kTag, "makeCurrent: eglMakeCurrent failed (0x%x)", eglGetError());
        return false;
    }
    didBecomeCurrent();
    return true;
}

bool HeadlessGlContext::makeFrame(int width, int height) {
    // The binds below happen behind the renderer's back.
    Renderer* owner = renderer();
    if (owner != nullptr) {
        // Drawing still queued belongs to the old frame, so it is sent before that frame is
        // replaced.
        owner->flush();
    }
    const bool made = makeFrameBuffers(width, height);
    if (owner != nullptr) {
        // Done after a failure as well, since makeFrameBuffers() has changed the bindings either
        // way.
        owner->forgetGlState();
    }
    return made;
}

// Builds the new pair completely before dropping the old one, so a failed resize keeps the
// previous frame and its size. On success the new framebuffer stays bound; its contents are
// undefined until drawn, as nothing is copied over.
bool HeadlessGlContext::makeFrameBuffers(int width, int height) {
    GLuint colorbuffer = 0;
    GLuint framebuffer = 0;
    const bool rgba8 = hasExtension(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)),
                                    "GL_OES_rgb8_rgba8");
    glGenRenderbuffers(1, &colorbuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorbuffer);
    // Core OpenGL ES 2 has no 8-bit RGBA renderbuffers, so without the extension the frame falls
    // back to 4 bits per channel.
    glRenderbufferStorage(GL_RENDERBUFFER, rgba8 ? GL_RGBA8_OES : GL_RGBA4, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorbuffer);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete || glGetError() != GL_NO_ERROR) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &colorbuffer);
        return false;
    }
    dropFrame();
    framebuffer_ = framebuffer;
    colorbuffer_ = colorbuffer;
    width_ = width;
    height_ = height;
    return true;
}

// Needs the context current. The zero test makes it harmless for the first frame, for a second
// call and in pbuffer mode, where there is no framebuffer object to delete.
void HeadlessGlContext::dropFrame() {
    if (framebuffer_ != 0) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &colorbuffer_);
        framebuffer_ = 0;
        colorbuffer_ = 0;
    }
}

bool HeadlessGlContext::resizeFrame(int pixelsWide, int pixelsHigh) {
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        logWarning(kTag, "resizeFrame: refused %d x %d", pixelsWide, pixelsHigh);
        return false;
    }
    // The framebuffer calls below act on whichever context is current, so this one is switched in
    // first and stays current afterwards.
    if (GlContext::current() != this && !makeCurrent()) {
        return false;
    }
    if (surfaceless_) {
        if (!makeFrame(pixelsWide, pixelsHigh)) {
            logWarning(kTag, "resizeFrame: %d x %d framebuffer cannot be made", pixelsWide,
                       pixelsHigh);
            return false;
        }
        return true;
    }
    const EGLint attributes[] = {EGL_WIDTH, pixelsWide, EGL_HEIGHT, pixelsHigh, EGL_NONE};
    // A pbuffer's size is fixed when it is made, so resizing means a new surface with the same
    // configuration; if that fails, the old one remains in use.
    const EGLSurface surface = eglCreatePbufferSurface(display_, config_, attributes);
    if (surface == EGL_NO_SURFACE) {
        logWarning(kTag, "resizeFrame: pbuffer of %d x %d cannot be made", pixelsWide, pixelsHigh);
        return false;
    }
    eglMakeCurrent(display_, surface, surface, context_);
    eglDestroySurface(display_, surface_);
    surface_ = surface;
    width_ = pixelsWide;
    height_ = pixelsHigh;
    return true;
}

}  // namespace

std::unique_ptr<GlContext> createHeadlessGlContext(const HeadlessGlDesc& desc) {
    if (desc.framePixelsWide <= 0 || desc.framePixelsHigh <= 0) {
        logWarning(kTag, "createHeadlessGlContext: refused a frame of %d x %d",
                   desc.framePixelsWide, desc.framePixelsHigh);
        return nullptr;
    }
    // Surfaceless is tried first, then the pbuffer, unless forcePbuffer skips the first. Each try
    // has its own object, and a failed one is destroyed at the end of its pass, which frees what
    // it had made.
    for (const bool surfaceless : {true, false}) {
        if (surfaceless && desc.forcePbuffer) {
            continue;
        }
        auto context = std::make_unique<HeadlessGlContext>();
        if (context->start(surfaceless, desc.framePixelsWide, desc.framePixelsHigh)) {
            return context;
        }
    }
    logError(kTag, "createHeadlessGlContext: EGL offers no OpenGL ES 2 context");
    return nullptr;
}

// Does the slow display initialisation ahead of time. Initialising a display again has no further
// effect in EGL, so start() can repeat it, and the result is ignored here because start() checks
// its own.
void preloadHeadlessGl(const HeadlessGlDesc& desc) {
    const EGLDisplay display = desc.forcePbuffer ? EGL_NO_DISPLAY : surfacelessDisplay();
    useDisplay(display != EGL_NO_DISPLAY ? display : eglGetDisplay(EGL_DEFAULT_DISPLAY));
}

}  // namespace petal
