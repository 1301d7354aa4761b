/*
 * Dresses the shared brush for a pen and stamps it along moves, letting an optional random source
 * decide point by point whether to draw.
 */
#include "design/pens/TintedPen.h"

#include "design/pens/CanvasPass.h"
#include "design/pens/CanvasStrokes.h"
#include "design/pens/StrokePoints.h"
#include "helpers/ZukImage.h"
#include "petal/blend_func.h"
#include "petal/random_source.h"
#include "petal/sprite.h"

void TintedPen::dress(StrokeKit& kit, petal::Color3B colour) const {
    ZukImage::changeImage(kit.brush, brushPicture_);
    kit.brush->setColor(colour);
    kit.brush->setBlendFunc({petal::kBlendOne, petal::kBlendOneMinusSrcAlpha});
}

Stamped TintedPen::stampPoint(StrokeKit& kit, petal::Vec2 at) {
    return dotOnMain(kit, kit.brush, at);
}

Stamped TintedPen::stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) {
    CanvasPass main(kit.mainCanvas);
    forEachStrokePoint(previous, current, [&](petal::Vec2 at) {
        kit.brush->setPosition(at);
        // Without grain the test stops at the null check. With it, each point takes exactly one
        // number, drawn or not, so a segment of 10 points advances the source by 10.
        if (grain_ == nullptr || grain_->nextRand() % 2 == 1) {
            main.draw(kit.brush);
        }
    });
    return {0, main.stamps()};
}
