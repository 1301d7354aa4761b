/*
 * Moves a node along a straight line with parabolic hops on top. Both variants share one argument
 * check and one offset function. The relative one adds its offset to a start that follows outside
 * movement, while the absolute one keeps the start it read and can't be reversed.
 */
#include <cmath>

#include "petal/actions_interval.h"
#include "petal/log.h"
#include "petal/node.h"
#include "time/action_checks.h"

namespace petal {
namespace {

bool checkJump(const char* who, float duration, Vec2 point, float height, int jumps) {
    if (!actions::checkDuration(who, duration) || !actions::checkFinitePoint(who, point, "point") ||
        !actions::checkFinite(who, height, "height")) {
        return false;
    }
    if (jumps < 1) {
        logWarning(actions::kTag, "%s: refused %d jumps (must be >= 1)", who, jumps);
        return false;
    }
    return true;
}

// Offset from the start after progress t: a straight line plus `jumps` parabolic hops, each
// at `height` above the line at its middle and back on it at its ends.
Vec2 hopOffset(Vec2 delta, float height, int jumps, float t) {
    // With 2 jumps and height 40, t = 0.25 gives 0.5 hops, so the lift is 4 x 40 x 0.5 x 0.5 = 40,
    // the top of the first hop. At t = 1 the fraction is 0 and the lift is gone.
    const double hops = static_cast<double>(t) * jumps;
    const double frac = hops - std::floor(hops);
    const double lift = 4.0 * static_cast<double>(height) * frac * (1.0 - frac);
    return {delta.x * t, static_cast<float>(lift) + delta.y * t};
}

}  // namespace

JumpBy* JumpBy::create(float duration, Vec2 delta, float height, int jumps) {
    if (!checkJump("JumpBy", duration, delta, height, jumps)) {
        return nullptr;
    }
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->position();
    // Equal to the start, so the first update counts only movement made after this point.
    previous_ = start_;
}

void JumpBy::update(float t) {
    Node* node = target();
    // Shifts the start by whatever moved the node since the last update, so that movement is kept
    // instead of being overwritten.
    start_ = start_ + (node->position() - previous_);
    const Vec2 next = start_ + hopOffset(delta_, height_, jumps_, t);
    node->setPosition(next);
    previous_ = next;
}

JumpBy* JumpBy::reverse() const {
    // Only the displacement is negated; the hops still rise by the same height.
    return create(duration(), -delta_, height_, jumps_);
}

JumpTo* JumpTo::create(float duration, Vec2 position, float height, int jumps) {
    if (!checkJump("JumpTo", duration, position, height, jumps)) {
        return nullptr;
    }
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

void JumpTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->position();
}

void JumpTo::update(float t) {
    // Uses the target itself at exactly 1, so float error in the sum can't leave the node slightly
    // off.
    const Vec2 next = t == 1.0f ? end_ : start_ + hopOffset(end_ - start_, height_, jumps_, t);
    target()->setPosition(next);
}

IntervalAction* JumpTo::reverse() const {
    return refuseReverse("JumpTo");
}

}  // namespace petal
