// CloseUpBrush.h - the close-up nail's brush: its picture tinted with the colour, stamped into
// the main canvas along every move of a finger.
//
// The stamps of a move lie one unit apart from one unit past `previous` to `current`: `previous`
// ended the move before and is not stamped again. A move of one unit or less stamps nothing, and
// so does a tap: a finger that lands or rests does not darken a spot. A move that stamps nothing
// does not open the canvas either.
#pragma once

#include "design/pens/DrawingTool.h"
#include "design/pens/StrokePoints.h"

class CloseUpBrush : public DrawingTool {
  public:
    /// How a move is stepped: without the point near `previous`, nothing up to one unit.
    static constexpr StrokeStepping kStepping{.skipsNearPrevious = true, .stillDistance = 1.0f};

    /// The brush takes `colour`, blended premultiplied; its picture and size stay.
    void dress(StrokeKit& kit, petal::Color3B colour) const override;
    /// A tap paints nothing.
    Stamped stampPoint(StrokeKit&, petal::Vec2) override { return {}; }
    /// The brush at each point of the move (kStepping) into the main canvas, in one pass.
    Stamped stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) override;
    /// The brush's box over the move; empty for a move that stamps nothing.
    StrokeReach reach(const StrokeKit& kit, petal::Vec2 previous,
                      petal::Vec2 current) const override;
};
