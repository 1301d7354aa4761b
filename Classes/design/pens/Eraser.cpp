/*
 * Sends one eraser sprite over both canvases through the shared two-canvas strokes, adding a
 * rainbow step for each main-canvas stamp of a move when a rainbow pen is set.
 */
#include "design/pens/Eraser.h"

#include "design/pens/CanvasStrokes.h"
#include "design/pens/RainbowPen.h"

Stamped Eraser::stampPoint(StrokeKit& kit, petal::Vec2 at) {
    return dotUnderThenMain(kit, kit.eraser, kit.eraser, at);
}

Stamped Eraser::stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) {
    if (rainbow_ == nullptr) {
        return segmentUnderThenMain(kit, kit.eraser, kit.eraser, previous, current);
    }
    // stepAlong() recolours kit.brush, not the eraser sprite.
    return segmentUnderThenMain(kit, kit.eraser, kit.eraser, previous, current,
                                [this, &kit] { rainbow_->stepAlong(kit); });
}

StrokeReach Eraser::reach(const StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) const {
    const petal::Rect box = stampReach(kit.eraser, previous, current);
    return {box, box};
}
