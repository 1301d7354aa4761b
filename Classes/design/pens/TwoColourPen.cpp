/*
 * Draws each dot or segment as a band of the chosen colour in the under-canvas and a white line
 * over it in the main canvas. dress prepares both stamps of the kit; the stamping methods and
 * reach then name them in one order, halo first and brush second.
 */
#include "design/pens/TwoColourPen.h"

#include "design/pens/CanvasStrokes.h"
#include "helpers/ZukImage.h"
#include "petal/blend_func.h"
#include "petal/sprite.h"

namespace {

constexpr const char* kCorePicture = "Pencil_Brush.png";
constexpr petal::Color3B kCoreColour{255, 255, 255};

}  // namespace

void TwoColourPen::dress(StrokeKit& kit, petal::Color3B colour) const {
    // The source is added as it is, its colour already multiplied by alpha, and what lies beneath
    // is scaled by one minus that alpha.
    const petal::BlendFunc premultiplied{petal::kBlendOne, petal::kBlendOneMinusSrcAlpha};
    ZukImage::changeImage(kit.brush, kCorePicture);
    kit.brush->setBlendFunc(premultiplied);
    kit.brush->setColor(kCoreColour);
    kit.halo->setBlendFunc(premultiplied);
    kit.halo->setColor(colour);
}

Stamped TwoColourPen::stampPoint(StrokeKit& kit, petal::Vec2 at) {
    return dotUnderThenMain(kit, kit.halo, kit.brush, at);
}

Stamped TwoColourPen::stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) {
    return segmentUnderThenMain(kit, kit.halo, kit.brush, previous, current);
}

StrokeReach TwoColourPen::reach(const StrokeKit& kit, petal::Vec2 previous,
                                petal::Vec2 current) const {
    return {stampReach(kit.halo, previous, current), stampReach(kit.brush, previous, current)};
}
