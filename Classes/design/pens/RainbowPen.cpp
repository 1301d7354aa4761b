/*
 * Stamps the brush into the main canvas and recolours it from steps_ between the stamps of a
 * segment.
 */
#include "design/pens/RainbowPen.h"

#include "design/pens/CanvasPass.h"
#include "design/pens/CanvasStrokes.h"
#include "design/pens/StrokePoints.h"
#include "petal/sprite.h"

Stamped RainbowPen::stampPoint(StrokeKit& kit, petal::Vec2 at) {
    return dotOnMain(kit, kit.brush, at);
}

Stamped RainbowPen::stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) {
    CanvasPass main(kit.mainCanvas);
    forEachStrokePoint(previous, current, [&](petal::Vec2 at) {
        main.stamp(kit.brush, at);
        // Stepping after the stamp lets the segment's first stamp use the colour the brush already
        // has.
        stepAlong(kit);
    });
    return {0, main.stamps()};
}

void RainbowPen::stepAlong(StrokeKit& kit) {
    kit.brush->setColor(steps_.step());
}
