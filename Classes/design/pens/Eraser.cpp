#include "design/pens/Eraser.h"

#include "design/pens/CanvasStrokes.h"

Stamped Eraser::stampPoint(StrokeKit& kit, petal::Vec2 at) {
    return dotUnderThenMain(kit, kit.eraser, kit.eraser, at);
}

Stamped Eraser::stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) {
    return segmentUnderThenMain(kit, kit.eraser, kit.eraser, previous, current);
}
