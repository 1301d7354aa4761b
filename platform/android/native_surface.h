// The native side of the host's renderer: the drawing surface, the one GameApplication, frames,
// input and trips to the background. No JNI in here; the native methods call these.
//
// init(width, height), the renderer initialisation, is called each time the host's drawing
// surface is created:
//   - the first time it sets the view's frame size to width x height pixels, takes the GL
//     context the host made current (or, when the host gives none, makes a headless EGL one of
//     that size), makes the renderer, creates the GameApplication and runs it (the launch);
//   - later times (the graphics context was lost and recreated) it forgets the cached GL state,
//     reloads the default shaders and drawing buffers (a new renderer), posts
//     "event_come_to_foreground" and leaves the default GL settings to be set again by the next
//     frame; nothing of the game is rebuilt.
// Everything must be called on the host's rendering thread. One instance per process, never
// destroyed (the VM may unload nothing).
#pragma once

#include <memory>
#include <string_view>

#include "petal/touch.h"

class GameApplication;
namespace petal {
class GlContext;
class Renderer;
}  // namespace petal

class NativeSurface {
  public:
    /// The process's one surface.
    static NativeSurface& shared();

    /// Where assets are read and files written. The settings store becomes the host's
    /// preferences (petal/runner/jni_settings_backend.h), or, for a host without the methods,
    /// opens its file in `writable`. False (logged) when a directory is refused.
    bool setDirectories(std::string_view assetRoot, std::string_view writable);
    /// setDirectories with the assets read in place from the folder `folderInside` ("assets")
    /// of the zip archive `archivePath` (the app's own package), with no copy. False (logged)
    /// when the archive, the folder or the writable directory is refused; a refused archive or
    /// folder changes nothing.
    bool setAssetArchive(std::string_view archivePath, std::string_view folderInside,
                         std::string_view writable);
    /// The renderer initialisation (see the file comment). False (logged) for a first call with
    /// a size that is not positive, which launches nothing.
    bool init(int width, int height);
    /// True once the game has launched.
    bool hasLaunched() const { return launched_; }
    /// How many times the surface was recreated after the first init.
    int recreations() const { return recreations_; }

    /// Runs one frame of the director and shows it. Ignored before the launch.
    void stepFrame();
    /// The app left or returned to the screen.
    void enterBackground();
    void enterForeground();
    /// One finger event in frame pixels from the top-left corner; phase 0 began, 1 moved,
    /// 2 ended, 3 cancelled (others ignored, logged).
    void touch(int phase, int id, float x, float y);
    /// The device's back key.
    void backKey();

  private:
    NativeSurface();
    ~NativeSurface();
    bool makeContext(int width, int height);
    void reloadGraphics();

    std::unique_ptr<petal::GlContext> context_;
    std::unique_ptr<petal::Renderer> renderer_;
    std::unique_ptr<GameApplication> application_;
    bool launched_ = false;
    int recreations_ = 0;
};
