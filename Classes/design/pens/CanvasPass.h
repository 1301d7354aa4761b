// CanvasPass.h - one begin and one end of a canvas, and the stamps drawn between them.
//
// A tool opens a pass per canvas per call; every stamp of the pass lands in the canvas in one
// batch, sent when the pass ends (on destruction). A null canvas, or no current renderer, makes a
// pass that places and counts its stamps but draws nothing.
#pragma once

#include "petal/geometry.h"

namespace petal {
class Renderer;
class RenderTexture;
class Sprite;
}  // namespace petal

class CanvasPass {
  public:
    /// Begins drawing into `canvas` (no clear).
    explicit CanvasPass(petal::RenderTexture* canvas);
    /// Ends the drawing.
    ~CanvasPass();
    CanvasPass(const CanvasPass&) = delete;
    CanvasPass& operator=(const CanvasPass&) = delete;

    /// Moves `stamp` to `at` (the canvas's units) and draws it into the canvas once.
    void stamp(petal::Sprite* stamp, petal::Vec2 at);
    /// Draws `stamp` where it stands.
    void draw(petal::Sprite* stamp);
    /// Stamps laid so far.
    int stamps() const { return stamps_; }

  private:
    petal::RenderTexture* canvas_ = nullptr;
    petal::Renderer* renderer_ = nullptr;
    int stamps_ = 0;
};
