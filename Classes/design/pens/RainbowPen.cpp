#include "design/pens/RainbowPen.h"

#include "design/pens/CanvasPass.h"
#include "design/pens/StrokePoints.h"
#include "petal/sprite.h"

Stamped RainbowPen::stampPoint(StrokeKit& kit, petal::Vec2 at) {
    CanvasPass main(kit.mainCanvas);
    main.stamp(kit.brush, at);
    return {0, main.stamps()};
}

Stamped RainbowPen::stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) {
    CanvasPass main(kit.mainCanvas);
    forEachStrokePoint(previous, current, [&](petal::Vec2 at) {
        main.stamp(kit.brush, at);
        kit.brush->setColor(steps_.step());
    });
    return {0, main.stamps()};
}
