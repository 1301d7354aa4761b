/*
 * Draws the moves of the close-up brush, with stampSegment() and reach() applying the same
 * stepping test so that a move without points is neither drawn nor reported.
 */
#include "design/pens/CloseUpBrush.h"

#include "design/pens/CanvasPass.h"
#include "design/pens/CanvasStrokes.h"
#include "petal/blend_func.h"
#include "petal/sprite.h"

void CloseUpBrush::dress(StrokeKit& kit, petal::Color3B colour) const {
    kit.brush->setColor(colour);
    kit.brush->setBlendFunc({petal::kBlendOne, petal::kBlendOneMinusSrcAlpha});
}

Stamped CloseUpBrush::stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) {
    // A move from (0, 0) to (3.5, 0) counts 3 points, at x = 1.5, 2.5 and 3.5; one of length 1
    // counts none.
    if (strokePointCount(previous, current, kStepping) == 0) {
        return {};
    }
    CanvasPass main(kit.mainCanvas);
    forEachStrokePoint(
        previous, current, [&](petal::Vec2 at) { main.stamp(kit.brush, at); }, kStepping);
    return {0, main.stamps()};
}

StrokeReach CloseUpBrush::reach(const StrokeKit& kit, petal::Vec2 previous,
                                petal::Vec2 current) const {
    if (strokePointCount(previous, current, kStepping) == 0) {
        return {};
    }
    return {{}, stampReach(kit.brush, previous, current)};
}
