/*
 * Scales a node to given values or by given factors, with x and y handled separately. The
 * single-value factories pass their value for both axes. Both kinds read the node's scale at start
 * and interpolate from it, and only scaling by factors has a reverse.
 */
#include "actions/lerp.h"
#include "petal/actions_interval.h"
#include "petal/log.h"
#include "petal/node.h"
#include "time/action_checks.h"

namespace petal {
namespace {

// Stops at the first failed check, so later arguments are not examined.
bool checkScales(const char* who, float duration, float x, float y) {
    return actions::checkDuration(who, duration) && actions::checkFinite(who, x, "x scale") &&
           actions::checkFinite(who, y, "y scale");
}

}  // namespace

ScaleTo* ScaleTo::create(float duration, float scale) {
    return createXY(duration, scale, scale);
}

ScaleTo* ScaleTo::createXY(float duration, float scaleX, float scaleY) {
    if (!checkScales("ScaleTo", duration, scaleX, scaleY)) {
        return nullptr;
    }
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

void ScaleTo::update(float t) {
    target()->setScaleX(actions::lerpTo(startX_, endX_, t));
    target()->setScaleY(actions::lerpTo(startY_, endY_, t));
}

IntervalAction* ScaleTo::reverse() const {
    return refuseReverse("ScaleTo");
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return createXY(duration, factor, factor);
}

ScaleBy* ScaleBy::createXY(float duration, float factorX, float factorY) {
    if (!checkScales("ScaleBy", duration, factorX, factorY)) {
        return nullptr;
    }
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::start(Node* target) {
    IntervalAction::start(target);
    startX_ = target->scaleX();
    startY_ = target->scaleY();
}

// The end is the start scale times the factor: from 3 with factor 2 it is 6, so t = 0.5 gives 4.5.
void ScaleBy::update(float t) {
    target()->setScaleX(actions::lerpTo(startX_, startX_ * factorX_, t));
    target()->setScaleY(actions::lerpTo(startY_, startY_ * factorY_, t));
}

ScaleBy* ScaleBy::reverse() const {
    // A zero factor loses the original scale and has no reciprocal, so one on either axis refuses
    // the whole reverse.
    if (factorX_ == 0.0f || factorY_ == 0.0f) {
        logWarning(actions::kTag, "reverse: a ScaleBy with a zero factor has no reverse");
        return nullptr;
    }
    // Factors 2 and 4 become 0.5 and 0.25, which bring the scale back once the forward action has
    // finished.
    return createXY(duration(), 1.0f / factorX_, 1.0f / factorY_);
}

}  // namespace petal
