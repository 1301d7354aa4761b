/*
 * Plays several timed actions side by side as a single interval action that lasts as long as the
 * longest. Each part keeps its own duration and a running flag: start sets the flags, update gives
 * each running part its share of the common time and stops it when its own duration is over, and
 * stop ends those still running.
 */
#include <algorithm>

#include "petal/actions_compound.h"
#include "petal/log.h"
#include "time/action_checks.h"

namespace petal {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> parts) {
    return createWithVector(std::vector<FiniteTimeAction*>(parts));
}

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& parts) {
    if (parts.empty()) {
        logWarning(actions::kTag, "Spawn::create: refused an empty list of actions");
        return nullptr;
    }
    double longest = 0.0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!actions::checkNotNull("Spawn::create", parts[i], "action")) {
            return nullptr;
        }
        // Looks for the pointer among the parts before index i, so of {A, B, A} the third is
        // refused. One object cannot hold the state of two runs at once.
        if (std::find(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(i), parts[i]) !=
            parts.begin() + static_cast<std::ptrdiff_t>(i)) {
            logWarning(actions::kTag, "Spawn::create: refused the same action twice");
            return nullptr;
        }
        longest = std::max(longest, static_cast<double>(parts[i]->duration()));
    }
    auto* spawn = new Spawn(longest);
    spawn->parts_.reserve(parts.size());
    for (FiniteTimeAction* part : parts) {
        spawn->parts_.push_back(
            {RefPtr<FiniteTimeAction>(part), static_cast<double>(part->duration()), false});
    }
    return autoreleased(spawn);
}

void Spawn::start(Node* target) {
    IntervalAction::start(target);
    for (Part& part : parts_) {
        // Set before the part starts, so a stop of the spawn made from inside start reaches this
        // part too.
        part.running = true;
        part.action->start(target);
    }
}

void Spawn::stop() {
    for (Part& part : parts_) {
        if (part.running) {
            // Cleared first, so a nested stop does not stop the part again.
            part.running = false;
            part.action->stop();
        }
    }
    IntervalAction::stop();
}

void Spawn::update(float t) {
    const bool finishing = t >= 1.0f;
    const double time = finishing ? duration_ : static_cast<double>(t) * duration_;
    const double tolerance = actionTimeTolerance(duration_);
    const uint32_t run = runId();
    for (Part& part : parts_) {
        if (!part.running) {
            continue;
        }
        // With durations 1 and 2, t = 0.5 gives time 1: the first part ends with 1 and stops, the
        // second gets 0.5.
        const bool ended = finishing || time >= part.duration - tolerance;
        const float local = ended ? 1.0f : actions::clampUnit(time / part.duration);
        part.action->update(local);
        // The part may have stopped or restarted the spawn; the running flags then belong to
        // another run.
        if (runId() != run) {
            return;
        }
        if (ended) {
            part.running = false;
            part.action->stop();
        }
    }
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(parts_.size());
    // The reversed parts also start together, so a short part runs at the beginning in both
    // directions.
    for (const Part& part : parts_) {
        FiniteTimeAction* back = part.action->reverse();
        if (back == nullptr) {
            logWarning(actions::kTag, "reverse: a Spawn with a part that has no reverse");
            return nullptr;
        }
        reversed.push_back(back);
    }
    return createWithVector(reversed);
}

}  // namespace petal
