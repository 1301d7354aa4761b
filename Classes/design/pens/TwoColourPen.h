// TwoColourPen.h - a white core over a wider, faint band of the colour.
//
// The halo stamp (faint and larger than the brush, both set by the screen) goes into the
// under-canvas in the colour; the brush, white, into the main canvas over it, at the same points.
#pragma once

#include "design/pens/DrawingTool.h"

class TwoColourPen : public DrawingTool {
  public:
    /// The brush becomes the white "Pencil_Brush.png"; the halo takes `colour`; both blend
    /// premultiplied.
    void dress(StrokeKit& kit, petal::Color3B colour) const override;
    Stamped stampPoint(StrokeKit& kit, petal::Vec2 at) override;
    Stamped stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) override;
    StrokeReach reach(const StrokeKit& kit, petal::Vec2 previous,
                      petal::Vec2 current) const override;
};
