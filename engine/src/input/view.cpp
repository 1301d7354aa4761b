/*
 * Maps points between view pixels, with y growing downwards, and design units, with y growing
 * upwards. The setters refuse bad sizes and leave the previous state as it was, and both
 * conversions return the origin for a point that is not finite.
 */
#include "petal/view.h"

#include <cmath>

#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.view";

bool isPositiveSize(Size size) {
    return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0.0f &&
           size.height > 0.0f;
}

bool isFinite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

View& View::shared() {
    // Never deleted, so it can still be used while other static objects are destroyed at exit.
    static View* const view = new View();
    return *view;
}

bool View::setFrameSize(Size pixels) {
    if (!isPositiveSize(pixels)) {
        logWarning(kTag, "setFrameSize: refused %g x %g", static_cast<double>(pixels.width),
                   static_cast<double>(pixels.height));
        return false;
    }
    frameSize_ = pixels;
    return true;
}

bool View::setDesignResolutionSize(Size units, ResolutionPolicy policy) {
    if (!isPositiveSize(units)) {
        logWarning(kTag, "setDesignResolutionSize: refused %g x %g",
                   static_cast<double>(units.width), static_cast<double>(units.height));
        return false;
    }
    designSize_ = units;
    policy_ = policy;
    hasDesign_ = true;
    return true;
}

Vec2 View::convertToDesign(Vec2 viewPoint) const {
    if (!isFinite(viewPoint)) {
        return {};
    }
    const Size design = designSize();
    // The y axis is flipped after scaling: with scale 2 and design height 320, view y 100 gives
    // 320 - 50 = 270, and convertToView turns 270 back into 100.
    return {viewPoint.x / scaleX(), design.height - viewPoint.y / scaleY()};
}

Vec2 View::convertToView(Vec2 designPoint) const {
    if (!isFinite(designPoint)) {
        return {};
    }
    const Size design = designSize();
    return {designPoint.x * scaleX(), (design.height - designPoint.y) * scaleY()};
}

void View::reset() {
    *this = View();
}

}  // namespace petal
