/*
 * Runs an inner action a fixed number of times inside one interval. Update turns progress into
 * time, finishes each loop that has ended and gives the current loop its share, starting and
 * stopping the inner action around each loop. The count of finished loops only grows during a run,
 * so progress that falls back does not reopen them.
 */
#include "petal/actions_compound.h"
#include "petal/log.h"
#include "time/action_checks.h"

namespace petal {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!actions::checkNotNull("Repeat::create", action, "action")) {
        return nullptr;
    }
    if (times == 0) {
        logWarning(actions::kTag, "Repeat::create: refused a count of 0 (must be >= 1)");
        return nullptr;
    }
    return autoreleased(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : IntervalAction(static_cast<double>(action->duration()) * times),
      inner_(action),
      innerDuration_(static_cast<double>(action->duration())),
      times_(times) {}

void Repeat::start(Node* target) {
    IntervalAction::start(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_) {
        // Cleared first, so a nested stop can't stop the inner action a second time.
        innerStarted_ = false;
        inner_->stop();
    }
    IntervalAction::stop();
}

void Repeat::update(float t) {
    const bool finishing = t >= 1.0f;
    const double time = finishing ? duration_ : static_cast<double>(t) * duration_;
    const double tolerance = actionTimeTolerance(duration_);
    const uint32_t run = runId();
    // Loops whose end the time has reached run to their end one by one; the loop the time lies
    // in gets its share.
    while (completed_ < times_) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->start(target());
        }
        // With 0.5 s loops repeated 3 times, t = 0.5 is 0.75 s: loop 0 gets 1 and stops, then loop
        // 1 gets (0.75 - 0.5) / 0.5 = 0.5.
        const double loopBegin = completed_ * innerDuration_;
        const double loopEnd = (completed_ + 1.0) * innerDuration_;
        const bool ended = finishing || time >= loopEnd - tolerance;
        // A loop without length goes straight to its end, which also avoids dividing by zero.
        const float local = ended || innerDuration_ <= 0.0
                                ? 1.0f
                                : actions::clampUnit((time - loopBegin) / innerDuration_);
        inner_->update(local);
        // If the run id changed during the inner update, the loop state now belongs to another run
        // and must not be touched.
        if (runId() != run || !ended) {
            return;
        }
        innerStarted_ = false;
        ++completed_;
        inner_->stop();
    }
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (back == nullptr) {
        logWarning(actions::kTag, "reverse: a Repeat of an action that has no reverse");
        return nullptr;
    }
    return create(back, times_);
}

}  // namespace petal
