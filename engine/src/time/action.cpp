/*
 * Drives an action through its run: start() sets the target and rewinds, step() advances the state
 * and reports progress to update(). Interval actions derive progress from summed time, while
 * instant ones finish on their first step. The reverse() versions here log a warning and return
 * null.
 */
#include "petal/action.h"

#include <algorithm>

#include "petal/log.h"
#include "time/action_checks.h"

namespace petal {

// Grows with the duration: 1e-6 for durations up to 1, and 1e-4 for a duration of 100.
double actionTimeTolerance(double duration) {
    return 1e-6 * std::max(1.0, duration);
}

// ---- Action ----------------------------------------------------------------------------------

Action::~Action() = default;

void Action::start(Node* target) {
    target_ = target;
    // Changes on both start and stop, so a saved value shows whether the run has since ended or
    // been replaced.
    ++runId_;
}

void Action::stop() {
    target_ = nullptr;
    ++runId_;
}

Action* Action::reverse() const {
    return refuseReverse("this action");
}

std::nullptr_t Action::refuseReverse(const char* kind) {
    logWarning(actions::kTag, "reverse: %s has no reverse", kind);
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const {
    return refuseReverse("this action");
}

// ---- IntervalAction --------------------------------------------------------------------------

void IntervalAction::start(Node* target) {
    FiniteTimeAction::start(target);
    elapsed_ = 0.0;
}

void IntervalAction::step(float dt) {
    elapsed_ += static_cast<double>(dt);
    update(progress());
}

bool IntervalAction::isDone() const {
    return elapsed_ >= duration_ - actionTimeTolerance(duration_);
}

// Gives exactly 1 once done, so the last update lands on the end. A zero duration is done at once
// and never reaches the division.
float IntervalAction::progress() const {
    if (isDone()) {
        return 1.0f;
    }
    return actions::clampUnit(elapsed_ / duration_);
}

IntervalAction* IntervalAction::reverse() const {
    return refuseReverse("this action");
}

// ---- InstantAction ---------------------------------------------------------------------------

void InstantAction::start(Node* target) {
    FiniteTimeAction::start(target);
    done_ = false;
}

void InstantAction::step(float /*dt*/) {
    done_ = true;
    update(1.0f);
}

InstantAction* InstantAction::reverse() const {
    return refuseReverse("this action");
}

}  // namespace petal
