/*
 * Moves a node in a straight line, either to a fixed point or by a displacement. The first
 * interpolates from the position read at start and overwrites other movement; the second measures
 * such movement at each update and adds it to its start, so several can run on one node.
 */
#include "actions/lerp.h"
#include "petal/actions_interval.h"
#include "petal/node.h"
#include "time/action_checks.h"

namespace petal {

MoveTo* MoveTo::create(float duration, Vec2 position) {
    if (!actions::checkDuration("MoveTo", duration) ||
        !actions::checkFinitePoint("MoveTo", position, "position")) {
        return nullptr;
    }
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->position();
}

void MoveTo::update(float t) {
    target()->setPosition(actions::lerpTo(start_, end_, t));
}

IntervalAction* MoveTo::reverse() const {
    return refuseReverse("MoveTo");
}

MoveBy* MoveBy::create(float duration, Vec2 delta) {
    if (!actions::checkDuration("MoveBy", duration) ||
        !actions::checkFinitePoint("MoveBy", delta, "displacement")) {
        return nullptr;
    }
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->position();
    previous_ = start_;
}

// With a displacement of 100 from 0, t = 0.5 sets 50. If other code then moves the node to 60, the
// start becomes 10 and t = 1 ends at 110.
void MoveBy::update(float t) {
    Node* node = target();
    // Whatever moved the node since our last step (another move, game code) is kept.
    start_ = start_ + (node->position() - previous_);
    const Vec2 next = start_ + delta_ * t;
    node->setPosition(next);
    previous_ = next;
}

MoveBy* MoveBy::reverse() const {
    return create(duration(), -delta_);
}

}  // namespace petal
