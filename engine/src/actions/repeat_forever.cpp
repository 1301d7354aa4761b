#include <algorithm>

#include "petal/actions_compound.h"
#include "petal/log.h"
#include "time/action_checks.h"

namespace petal {

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!actions::checkNotNull("RepeatForever::create", action, "action")) {
        return nullptr;
    }
    return autoreleased(new RepeatForever(action));
}

RepeatForever::RepeatForever(FiniteTimeAction* action)
    : inner_(action), interval_(dynamic_cast<IntervalAction*>(action)) {}

void RepeatForever::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}

void RepeatForever::stop() {
    if (inner_->isRunning()) {
        inner_->stop();
    }
    Action::stop();
}

void RepeatForever::step(float dt) {
    const uint32_t run = runId();
    inner_->step(dt);
    if (runId() != run) {
        return;
    }
    const double length = static_cast<double>(inner_->duration());
    // Every loop the step has finished ends and the next begins with the time left over, so
    // the loops keep to the clock however the frames fall.
    while (inner_->isDone()) {
        const double excess = interval_ != nullptr ? interval_->elapsed() - length : 0.0;
        inner_->stop();
        inner_->start(target());
        if (length <= actionTimeTolerance(length)) {
            return;  // a loop of no length runs once per step
        }
        // Also with no excess: the new loop shows its start at once, as a sequence's next
        // part does at a joint.
        inner_->step(static_cast<float>(std::max(0.0, excess)));
        if (runId() != run) {
            return;
        }
    }
}

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* back = inner_->reverse();
    if (back == nullptr) {
        logWarning(actions::kTag, "reverse: a RepeatForever of an action that has no reverse");
        return nullptr;
    }
    return create(back);
}

}  // namespace petal
