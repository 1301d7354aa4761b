// TintedPen.h - the pencil, the highlighter and the chalk: the brush picture tinted with the
// colour, stamped into the main canvas.
//
// The three differ only in their brush picture and in the chalk's grain: the chalk draws a
// segment's stamp only when a fresh number of its random source is odd, about every other one,
// which gives its grainy line. A tap draws a plain dot with every pen.
#pragma once

#include "design/pens/DrawingTool.h"

namespace petal {
class RandomSource;
}

class TintedPen : public DrawingTool {
  public:
    /// A pen of `brushPicture` (an asset name, kept, not copied); with `grain` (not owned, must
    /// outlive the pen) a segment's stamps are drawn only on odd draws of it.
    explicit TintedPen(const char* brushPicture, petal::RandomSource* grain = nullptr)
        : brushPicture_(brushPicture), grain_(grain) {}

    /// The brush shows the pen's picture tinted `colour`, blended premultiplied.
    void dress(StrokeKit& kit, petal::Color3B colour) const override;
    Stamped stampPoint(StrokeKit& kit, petal::Vec2 at) override;
    Stamped stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) override;

    const char* brushPicture() const { return brushPicture_; }

  private:
    const char* brushPicture_;
    petal::RandomSource* grain_;
};
