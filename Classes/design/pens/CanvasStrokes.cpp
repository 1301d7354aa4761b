#include "design/pens/CanvasStrokes.h"

#include "design/pens/CanvasPass.h"
#include "design/pens/StrokePoints.h"

namespace {

// `lay(pass, stamp, onMain)` on the under-canvas, its pass ended, then on the main canvas.
template <class Lay>
Stamped underThenMain(const StrokeKit& kit, petal::Sprite* underStamp, petal::Sprite* mainStamp,
                      Lay&& lay) {
    Stamped stamped;
    {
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
                             forEachStrokePoint(previous, current, [&](petal::Vec2 at) {
                                 pass.stamp(stamp, at);
                                 if (onMain && afterMainStamp) {
                                     afterMainStamp();
                                 }
                             });
                         });
}
