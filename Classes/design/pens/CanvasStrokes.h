// CanvasStrokes.h - the strokes the tools share, each canvas in one pass: a dot into the main
// canvas (every pen's tap), and a dot or a segment laid with one stamp into the under-canvas and
// then with another into the main canvas (the two-colour pen and the eraser).
#pragma once

#include <functional>

#include "design/pens/DrawingTool.h"

/// The box `stamp` covers placed anywhere on the segment from `from` to `to` (the canvases'
/// units); empty for a null stamp.
petal::Rect stampReach(const petal::Sprite* stamp, petal::Vec2 from, petal::Vec2 to);
/// `stamp` at `at` into the main canvas.
Stamped dotOnMain(const StrokeKit& kit, petal::Sprite* stamp, petal::Vec2 at);
/// `underStamp` at `at` into the under-canvas, then `mainStamp` into the main canvas.
Stamped dotUnderThenMain(const StrokeKit& kit, petal::Sprite* underStamp, petal::Sprite* mainStamp,
                         petal::Vec2 at);
/// The segment's points (StrokePoints.h) with `underStamp` into the under-canvas, then with
/// `mainStamp` into the main canvas, calling `afterMainStamp` (when set) after each stamp there.
Stamped segmentUnderThenMain(const StrokeKit& kit, petal::Sprite* underStamp,
                             petal::Sprite* mainStamp, petal::Vec2 previous, petal::Vec2 current,
                             const std::function<void()>& afterMainStamp = {});
