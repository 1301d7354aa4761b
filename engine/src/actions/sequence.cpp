/*
 * Plays timed actions one after another as a single interval action. Creation lays the parts end
 * to end on one time line, each with a begin and an end; update turns the overall fraction into a
 * time on that line and takes the current part through start, update and stop before moving to the
 * next. The index of the current part and a flag telling whether it has started carry the state
 * between updates, so start must run before the first update. Reversing builds a new sequence from
 * the reversed parts in opposite order.
 */
#include <algorithm>

#include "petal/actions_compound.h"
#include "petal/log.h"
#include "time/action_checks.h"

namespace petal {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> parts) {
    return createWithVector(std::vector<FiniteTimeAction*>(parts));
}

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& parts) {
    if (parts.empty()) {
        logWarning(actions::kTag, "Sequence::create: refused an empty list of actions");
        return nullptr;
    }
    double total = 0.0;
    for (const FiniteTimeAction* part : parts) {
        if (!actions::checkNotNull("Sequence::create", part, "action")) {
            return nullptr;
        }
        total += static_cast<double>(part->duration());
    }
    auto* sequence = new Sequence(total);
    sequence->parts_.reserve(parts.size());
    double begin = 0.0;
    for (FiniteTimeAction* part : parts) {
        // Parts lasting 1, 0 and 2 get the spans 0 to 1, 1 to 1 and 1 to 3.
        const double end = begin + static_cast<double>(part->duration());
        sequence->parts_.push_back({RefPtr<FiniteTimeAction>(part), begin, end});
        begin = end;
    }
    return autoreleased(sequence);
}

void Sequence::start(Node* target) {
    IntervalAction::start(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // A part that has ended was already stopped by update, which clears the flag, so it is not
    // stopped again here.
    if (currentStarted_ && current_ < parts_.size()) {
        parts_[current_].action->stop();
    }
    currentStarted_ = false;
    IntervalAction::stop();
}

void Sequence::update(float t) {
    const bool finishing = t >= 1.0f;
    const double time = finishing ? duration_ : static_cast<double>(t) * duration_;
    const double tolerance = actionTimeTolerance(duration_);
    const uint32_t run = runId();
    // Every part whose end the time has reached runs to its end (instant parts act once), in
    // order; the part the time lies in gets its share; later parts wait.
    while (current_ < parts_.size()) {
        const Part& part = parts_[current_];
        if (!currentStarted_) {
            if (!finishing && time < part.begin - tolerance) {
                return;
            }
            currentStarted_ = true;
            part.action->start(target());
        }
        const bool ended = finishing || time >= part.end - tolerance;
        const double length = part.end - part.begin;
        // With spans 0 to 1 and 1 to 3, t = 0.5 gives time 1.5: the first part gets 1 and stops,
        // then the second gets 0.5 / 2 = 0.25. A zero-length part gets 1 without a division.
        const float local =
            ended || length <= 0.0 ? 1.0f : actions::clampUnit((time - part.begin) / length);
        // A part may reach this sequence's target and stop or restart the sequence.
        part.action->update(local);
        // After a change of run id, current_ and currentStarted_ no longer belong to this run and
        // must be left alone.
        if (runId() != run || !ended) {
            return;
        }
        // The state moves on before the part is stopped, so a stop of the sequence made from
        // inside that call does not stop the part twice.
        currentStarted_ = false;
        ++current_;
        part.action->stop();
    }
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    reversed.reserve(parts_.size());
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) {
        FiniteTimeAction* back = it->action->reverse();
        if (back == nullptr) {
            logWarning(actions::kTag, "reverse: a Sequence with a part that has no reverse");
            return nullptr;
        }
        reversed.push_back(back);
    }
    return createWithVector(reversed);
}

}  // namespace petal
