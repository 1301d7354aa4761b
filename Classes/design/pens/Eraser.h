// Eraser.h - clears both canvases under the eraser stamp (whose blend keeps only what the stamp
// does not cover; the screen sets it). Pen and colour are left as they were; while the rainbow is
// the chosen pen, each stamp a move lays into the main canvas steps it on, as a pen stamp would.
#pragma once

#include "design/pens/DrawingTool.h"

class RainbowPen;

class Eraser : public DrawingTool {
  public:
    /// The eraser has no colour: the stamps stay as they are.
    void dress(StrokeKit&, petal::Color3B) const override {}
    /// The eraser stamp into the under-canvas, then into the main canvas.
    Stamped stampPoint(StrokeKit& kit, petal::Vec2 at) override;
    Stamped stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) override;
    StrokeReach reach(const StrokeKit& kit, petal::Vec2 previous,
                      petal::Vec2 current) const override;

    /// The rainbow pen when it is the chosen pen (stepped once per main-canvas stamp of a move),
    /// null otherwise. Not owned; it outlives the eraser's use of it.
    void setChosenRainbow(RainbowPen* rainbow) { rainbow_ = rainbow; }

  private:
    RainbowPen* rainbow_ = nullptr;
};
