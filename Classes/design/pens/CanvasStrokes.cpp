/*
 * Lays dots and segments through CanvasPass objects and works out the boxes that such stamps can
 * cover. The two-canvas calls share underThenMain(), which runs the same stamping callback once
 * for each canvas and tells it which one it is on. Stamp counts are read from each pass while it
 * is still alive.
 */
#include "design/pens/CanvasStrokes.h"

#include <algorithm>

#include "design/pens/CanvasPass.h"
#include "design/pens/StrokePoints.h"
#include "petal/sprite.h"

namespace {

// `lay(pass, stamp, onMain)` on the under-canvas, its pass ended, then on the main canvas.
template <class Lay>
Stamped underThenMain(const StrokeKit& kit, petal::Sprite* underStamp, petal::Sprite* mainStamp,
                      Lay&& lay) {
    Stamped stamped;
    {
        // The inner block destroys this pass before the main one is constructed, so the two are
        // never open together.
        CanvasPass under(kit.underCanvas);
        lay(under, underStamp, false);
        stamped.under = under.stamps();
    }
    CanvasPass main(kit.mainCanvas);
    lay(main, mainStamp, true);
    stamped.main = main.stamps();
    return stamped;
}

}  // namespace

// The box moves with the stamp; over a segment it sweeps the box spanning its two ends.
petal::Rect stampReach(const petal::Sprite* stamp, petal::Vec2 from, petal::Vec2 to) {
    if (stamp == nullptr) {
        return {};
    }
    const petal::Rect box = stamp->boundingBox();
    // Measuring the box from the stamp's position makes the result independent of where the stamp
    // was last placed. With offset (-4, -4) and an 8 x 8 box, a move from (10, 10) to (20, 10)
    // gives origin (6, 6) and size 18 x 8.
    const petal::Vec2 offset{box.origin.x - stamp->position().x,
                             box.origin.y - stamp->position().y};
    const float x0 = std::min(from.x, to.x) + offset.x;
    const float y0 = std::min(from.y, to.y) + offset.y;
    const float x1 = std::max(from.x, to.x) + offset.x + box.size.width;
    const float y1 = std::max(from.y, to.y) + offset.y + box.size.height;
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

// Fits tools that stamp only kit.brush, and only on the main canvas; a tool using another sprite
// or the under-canvas has to override it.
StrokeReach DrawingTool::reach(const StrokeKit& kit, petal::Vec2 previous,
                               petal::Vec2 current) const {
    return {{}, stampReach(kit.brush, previous, current)};
}

Stamped dotOnMain(const StrokeKit& kit, petal::Sprite* stamp, petal::Vec2 at) {
    CanvasPass main(kit.mainCanvas);
    main.stamp(stamp, at);
    return {0, main.stamps()};
}

Stamped dotUnderThenMain(const StrokeKit& kit, petal::Sprite* underStamp, petal::Sprite* mainStamp,
                         petal::Vec2 at) {
    return underThenMain(
        kit, underStamp, mainStamp,
        [&](CanvasPass& pass, petal::Sprite* stamp, bool /*onMain*/) { pass.stamp(stamp, at); });
}

Stamped segmentUnderThenMain(const StrokeKit& kit, petal::Sprite* underStamp,
                             petal::Sprite* mainStamp, petal::Vec2 previous, petal::Vec2 current,
                             const std::function<void()>& afterMainStamp) {
    return underThenMain(kit, underStamp, mainStamp,
                         [&](CanvasPass& pass, petal::Sprite* stamp, bool onMain) {
                             // The segment is walked afresh for each canvas, so all the
                             // under-canvas stamps come before the first main one.
                             forEachStrokePoint(previous, current, [&](petal::Vec2 at) {
                                 pass.stamp(stamp, at);
                                 // The onMain test keeps the callback to one call a point: four
                                 // points give four calls, not eight.
                                 if (onMain && afterMainStamp) {
                                     afterMainStamp();
                                 }
                             });
                         });
}
