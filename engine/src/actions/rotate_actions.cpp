/*
 * Turns a node to an angle or by an angle. Turning to an angle picks the shorter way round at
 * start; turning by one keeps the full amount, extra turns included, and can be reversed by
 * negating it.
 */
#include <cmath>

#include "actions/lerp.h"
#include "petal/actions_interval.h"
#include "petal/node.h"
#include "time/action_checks.h"

namespace petal {

RotateTo* RotateTo::create(float duration, float degrees) {
    if (!actions::checkDuration("RotateTo", duration) ||
        !actions::checkFinite("RotateTo", degrees, "angle")) {
        return nullptr;
    }
    return autoreleased(new RotateTo(duration, degrees));
}

void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->rotation();
    // The remainder drops full turns but keeps the sign. From 350 to 10 it is -340, which becomes
    // +20; a turn of exactly 180 either way is left alone.
    double turn = std::fmod(static_cast<double>(end_) - start_, 360.0);
    if (turn > 180.0) {
        turn -= 360.0;
    } else if (turn < -180.0) {
        turn += 360.0;
    }
    turn_ = static_cast<float>(turn);
}

void RotateTo::update(float t) {
    // Ends on the requested angle itself: the example above would otherwise finish at 370 instead
    // of 10.
    target()->setRotation(t == 1.0f ? end_ : start_ + turn_ * t);
}

IntervalAction* RotateTo::reverse() const {
    return refuseReverse("RotateTo");
}

RotateBy* RotateBy::create(float duration, float degrees) {
    if (!actions::checkDuration("RotateBy", duration) ||
        !actions::checkFinite("RotateBy", degrees, "angle")) {
        return nullptr;
    }
    return autoreleased(new RotateBy(duration, degrees));
}

void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->rotation();
}

void RotateBy::update(float t) {
    target()->setRotation(start_ + turn_ * t);
}

RotateBy* RotateBy::reverse() const {
    return create(duration(), -turn_);
}

}  // namespace petal
