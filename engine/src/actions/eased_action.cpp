/*
 * Wraps an interval action and bends the progress it receives, leaving its length unchanged. Every
 * named factory goes through one checked create, and start, update and stop are passed on to the
 * inner action. Reversing builds a new wrapper around the inner action's reverse with the opposite
 * curve.
 */
#include <cmath>

#include "petal/action_ease.h"
#include "petal/log.h"
#include "time/action_checks.h"

namespace petal {
namespace {

// Tells which curves read the parameter; the others are created with 0, which the range check in
// create must let through.
bool usesParameter(Easing easing) {
    switch (easing) {
        case Easing::In:
        case Easing::Out:
        case Easing::InOut:
        case Easing::ElasticIn:
        case Easing::ElasticOut:
            return true;
        default:
            return false;
    }
}

}  // namespace

EasedAction* EasedAction::create(IntervalAction* inner, Easing easing, float parameter) {
    if (!actions::checkNotNull("EasedAction::create", inner, "action")) {
        return nullptr;
    }
    // Written as a negated test so that NaN is refused too. The curves divide by the parameter or
    // use it as an exponent, so 0 cannot be allowed.
    if (usesParameter(easing) && !(std::isfinite(parameter) && parameter > 0.0f)) {
        logWarning(actions::kTag, "EasedAction::create: refused rate or period %g (must be > 0)",
                   static_cast<double>(parameter));
        return nullptr;
    }
    return autoreleased(new EasedAction(inner, easing, parameter));
}

EasedAction* EasedAction::createIn(IntervalAction* inner, float rate) {
    return create(inner, Easing::In, rate);
}
EasedAction* EasedAction::createOut(IntervalAction* inner, float rate) {
    return create(inner, Easing::Out, rate);
}
EasedAction* EasedAction::createInOut(IntervalAction* inner, float rate) {
    return create(inner, Easing::InOut, rate);
}
EasedAction* EasedAction::createBackIn(IntervalAction* inner) {
    return create(inner, Easing::BackIn, 0.0f);
}
EasedAction* EasedAction::createBackOut(IntervalAction* inner) {
    return create(inner, Easing::BackOut, 0.0f);
}
EasedAction* EasedAction::createBounceIn(IntervalAction* inner) {
    return create(inner, Easing::BounceIn, 0.0f);
}
EasedAction* EasedAction::createBounceOut(IntervalAction* inner) {
    return create(inner, Easing::BounceOut, 0.0f);
}
EasedAction* EasedAction::createElasticIn(IntervalAction* inner, float period) {
    return create(inner, Easing::ElasticIn, period);
}
EasedAction* EasedAction::createElasticOut(IntervalAction* inner, float period) {
    return create(inner, Easing::ElasticOut, period);
}

// Reads inner's duration at once, so inner must not be null; create checks that first.
EasedAction::EasedAction(IntervalAction* inner, Easing easing, float parameter)
    : IntervalAction(static_cast<double>(inner->duration())),
      inner_(inner),
      easing_(easing),
      parameter_(parameter) {}

void EasedAction::start(Node* target) {
    IntervalAction::start(target);
    inner_->start(target);
}

void EasedAction::stop() {
    // The inner action may already have been stopped on its own, so it is stopped only while it
    // still runs.
    if (inner_->isRunning()) {
        inner_->stop();
    }
    IntervalAction::stop();
}

// The eased value can lie below 0 or above 1 for the back and elastic curves, so the inner update
// must cope with progress outside that range.
void EasedAction::update(float t) {
    inner_->update(easeProgress(easing_, t, parameter_));
}

EasedAction* EasedAction::reverse() const {
    IntervalAction* back = inner_->reverse();
    if (back == nullptr) {
        logWarning(actions::kTag, "reverse: an eased action around one that has no reverse");
        return nullptr;
    }
    // The rate or period is carried over as it is; only the curve is swapped.
    return create(back, oppositeEasing(easing_), parameter_);
}

}  // namespace petal
