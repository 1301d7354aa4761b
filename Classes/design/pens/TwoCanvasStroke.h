// TwoCanvasStroke.h - a dot or a segment laid with one stamp into the under-canvas and then with
// another into the main canvas, each canvas in one pass: the two-colour pen and the eraser.
#pragma once

#include "design/pens/DrawingTool.h"

/// `underStamp` at `at` into the under-canvas, then `mainStamp` into the main canvas.
Stamped dotUnderThenMain(const StrokeKit& kit, petal::Sprite* underStamp, petal::Sprite* mainStamp,
                         petal::Vec2 at);
/// The segment's points (StrokePoints.h) with `underStamp` into the under-canvas, then with
/// `mainStamp` into the main canvas.
Stamped segmentUnderThenMain(const StrokeKit& kit, petal::Sprite* underStamp,
                             petal::Sprite* mainStamp, petal::Vec2 previous, petal::Vec2 current);
