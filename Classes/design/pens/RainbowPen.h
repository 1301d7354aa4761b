// RainbowPen.h - the brush as the last pen left it, its colour one rainbow step further after
// every stamp of a segment. A tap draws a plain dot and does not step. While the pen is chosen
// the eraser steps it too, once per stamp of a move in the main canvas (Eraser.h).
#pragma once

#include "design/pens/DrawingTool.h"
#include "design/pens/RainbowSteps.h"

class RainbowPen : public DrawingTool {
  public:
    /// The rainbow has no colour of its own: the brush keeps its picture and colour.
    void dress(StrokeKit&, petal::Color3B) const override {}
    Stamped stampPoint(StrokeKit& kit, petal::Vec2 at) override;
    Stamped stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) override;

    /// One step for a stamp another tool laid while this pen is chosen: the brush takes the
    /// colour after it.
    void stepAlong(StrokeKit& kit);

    /// The steps, kept for the pen's life (choosing the pen again does not restart them).
    const RainbowSteps& steps() const { return steps_; }

  private:
    RainbowSteps steps_;
};
