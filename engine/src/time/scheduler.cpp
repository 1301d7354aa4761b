/*
 * Calls nodes back as time passes: update() first runs the per-frame updates in priority order,
 * then the timers that are due. targets_ owns the records, byNode_ finds the live one for a node,
 * and updates_ holds plain pointers to records with an update. While updating_ is set, removals
 * only mark things and additions are flagged fresh or queued; sweep() applies them afterwards, so
 * handlers may schedule and unschedule during a step. A paused record is kept even without work,
 * to remember the pause.
 */
#include "petal/scheduler.h"

#include <algorithm>
#include <cmath>

#include "petal/log.h"
#include "time/node_calls.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.scheduler";

bool isValidTime(float seconds) {
    return std::isfinite(seconds) && seconds >= 0.0f;
}

}  // namespace

Scheduler& Scheduler::shared() {
    // Never destroyed: nodes released during static destruction still unschedule themselves.
    static Scheduler* const scheduler = new Scheduler();
    return *scheduler;
}

// ---- Lookup ----------------------------------------------------------------------------------

Scheduler::Target* Scheduler::find(const Node* node) const {
    const auto at = byNode_.find(node);
    return at == byNode_.end() ? nullptr : at->second;
}

// A new record starts paused when the node is not running, so its work waits for resumeTarget().
// The returned reference survives growth of targets_, because each record is allocated separately.
Scheduler::Target& Scheduler::findOrAdd(Node* node) {
    if (Target* existing = find(node)) {
        return *existing;
    }
    auto target = std::make_unique<Target>();
    target->node = node;
    target->paused = !node_calls::installed().isRunning(node);
    Target& added = *target;
    targets_.push_back(std::move(target));
    byNode_[node] = &added;
    return added;
}

bool Scheduler::isEmpty(const Target& target) const {
    return !target.hasUpdate && std::none_of(target.timers.begin(), target.timers.end(),
                                             [](const Timer& t) { return !t.dead; });
}

// The lookup entry goes at once, so scheduling the node again during the step makes a new record.
// The dead one stays allocated, because the running loops and updates_ may still point at it.
void Scheduler::removeTarget(Target* target) {
    byNode_.erase(target->node);
    if (updating_) {
        target->dead = true;
        needsSweep_ = true;
        return;
    }
    // Both pointer lists are cleared before targets_, whose erase frees the record.
    std::erase(updates_, target);
    std::erase(pendingUpdates_, target);
    std::erase_if(targets_,
                  [target](const std::unique_ptr<Target>& t) { return t.get() == target; });
}

// Lower priorities run first and equal ones keep their order of arrival: a 5 added to 0, 5, 5, 9
// goes just before the 9.
void Scheduler::insertUpdate(Target* target) {
    const auto at = std::upper_bound(updates_.begin(), updates_.end(), target->priority,
                                     [](int p, const Target* t) { return p < t->priority; });
    updates_.insert(at, target);
}

// ---- Scheduling ------------------------------------------------------------------------------

bool Scheduler::scheduleTimer(Node* target, TimerHandler handler, float interval, unsigned repeat,
                              float delay) {
    if (target == nullptr || handler == nullptr) {
        logWarning(kTag, "scheduleTimer: refused a null target or handler");
        return false;
    }
    if (!isValidTime(interval) || !isValidTime(delay)) {
        logWarning(kTag, "scheduleTimer: refused interval %g / delay %g",
                   static_cast<double>(interval), static_cast<double>(delay));
        return false;
    }
    Target& entry = findOrAdd(target);
    for (Timer& timer : entry.timers) {
        if (!timer.dead && timer.handler == handler) {
            logDebug(kTag, "scheduleTimer: already scheduled, interval now %g",
                     static_cast<double>(interval));
            // Only the interval changes; the delay, the repeat limit, the call count and the time
            // gathered so far stay as they were.
            timer.interval = interval;
            return true;
        }
    }
    Timer timer;
    timer.handler = handler;
    timer.interval = interval;
    timer.delay = delay;
    timer.repeat = repeat;
    // A timer added during a step is skipped until sweep() clears this flag, so it gathers no time
    // from the current dt.
    timer.fresh = updating_;
    entry.timers.push_back(timer);
    needsSweep_ = needsSweep_ || updating_;
    return true;
}

bool Scheduler::scheduleUpdate(Node* target, int priority) {
    if (target == nullptr) {
        logWarning(kTag, "scheduleUpdate: refused a null target");
        return false;
    }
    Target& entry = findOrAdd(target);
    if (entry.hasUpdate) {
        logWarning(kTag, "scheduleUpdate: the node already has an update (priority %d kept)",
                   entry.priority);
        return false;
    }
    entry.hasUpdate = true;
    entry.priority = priority;
    // Inserting now would shift updates_ under the loop in update(), so the record is queued. If
    // the node dropped its update earlier in this step, its old pointer is still in updates_, and
    // updateFresh keeps that from running before the next step.
    if (updating_) {
        entry.updateFresh = true;
        pendingUpdates_.push_back(&entry);
        needsSweep_ = true;
    } else {
        std::erase(updates_, &entry);
        insertUpdate(&entry);
    }
    return true;
}

void Scheduler::unscheduleTimer(const Node* target, TimerHandler handler) {
    Target* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    const auto at =
        std::find_if(entry->timers.begin(), entry->timers.end(),
                     [handler](const Timer& t) { return !t.dead && t.handler == handler; });
    if (at == entry->timers.end()) {
        return;
    }
    // Erasing would shift the timers that stepTimers() is indexing, so the timer is only marked.
    if (updating_) {
        at->dead = true;
        needsSweep_ = true;
        return;
    }
    entry->timers.erase(at);
    // Without the paused record, work scheduled later would start from the node's running state
    // instead of the pause.
    if (isEmpty(*entry) && !entry->paused) {
        removeTarget(entry);
    }
}

void Scheduler::unscheduleUpdate(const Node* target) {
    Target* entry = find(target);
    if (entry == nullptr || !entry->hasUpdate) {
        return;
    }
    entry->hasUpdate = false;
    if (updating_) {
        needsSweep_ = true;
        return;
    }
    std::erase(updates_, entry);
    if (isEmpty(*entry) && !entry->paused) {
        removeTarget(entry);
    }
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    if (Target* entry = find(target)) {
        removeTarget(entry);
    }
}

// Pauses are forgotten too, since they live in the records.
void Scheduler::unscheduleAll() {
    byNode_.clear();
    if (updating_) {
        for (const auto& target : targets_) {
            target->dead = true;
        }
        needsSweep_ = true;
        return;
    }
    updates_.clear();
    pendingUpdates_.clear();
    targets_.clear();
}

// ---- Queries and pausing ---------------------------------------------------------------------

bool Scheduler::isTimerScheduled(const Node* target, TimerHandler handler) const {
    const Target* entry = find(target);
    return entry != nullptr &&
           std::any_of(entry->timers.begin(), entry->timers.end(),
                       [handler](const Timer& t) { return !t.dead && t.handler == handler; });
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    const Target* entry = find(target);
    return entry != nullptr && entry->hasUpdate;
}

void Scheduler::pauseTarget(Node* target) {
    if (target != nullptr) {
        // Creates a record if there is none, so a pause set before any scheduling holds for work
        // added later.
        findOrAdd(target).paused = true;
    }
}

void Scheduler::resumeTarget(Node* target) {
    Target* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    entry->paused = false;
    if (isEmpty(*entry)) {
        removeTarget(entry);
    }
}

bool Scheduler::isTargetPaused(const Node* target) const {
    const Target* entry = find(target);
    return entry != nullptr && entry->paused;
}

bool Scheduler::isTargetTicking(const Node* target) const {
    const Target* entry = find(target);
    return entry != nullptr && !entry->paused && !isEmpty(*entry);
}

// Paused work counts too: a node with an update and two live timers adds 3.
size_t Scheduler::scheduledCount() const {
    size_t count = 0;
    for (const auto& target : targets_) {
        if (target->dead) {
            continue;
        }
        count += target->hasUpdate ? 1 : 0;
        count += static_cast<size_t>(std::count_if(target->timers.begin(), target->timers.end(),
                                                   [](const Timer& t) { return !t.dead; }));
    }
    return count;
}

// ---- Stepping --------------------------------------------------------------------------------

void Scheduler::update(float dt) {
    if (updating_) {
        logWarning(kTag, "update: refused a nested step");
        return;
    }
    // A negative or non-finite dt becomes 0 instead of cancelling the step: updates still run, and
    // timers gather no time.
    const double step = (std::isfinite(dt) && dt > 0.0f) ? dt : 0.0;
    updating_ = true;
    // updates_ is never reordered during a step; additions wait in pendingUpdates_.
    for (size_t i = 0; i < updates_.size(); ++i) {
        Target* target = updates_[i];
        // Read just before the call, because an earlier handler in this step may have removed,
        // paused or rescheduled this target.
        if (target->dead || !target->hasUpdate || target->updateFresh || target->paused) {
            continue;
        }
        Node* node = target->node;
        // The handler may drop the last other reference to the node; the hold keeps it alive until
        // the call returns.
        const node_calls::Hold hold(node);
        node_calls::installed().update(node, static_cast<float>(step));
    }
    // Targets may be appended while handlers run; index so that growth is harmless.
    for (size_t i = 0; i < targets_.size(); ++i) {
        Target* target = targets_[i].get();
        if (!target->dead && !target->paused) {
            stepTimers(*target, step);
        }
    }
    updating_ = false;
    if (needsSweep_) {
        sweep();
    }
}

// Calls each timer at most once per step. With interval 0.1 and dt 0.25, the 0.15 left over is cut
// to 0.1, so the next step calls again even if its dt is 0.
void Scheduler::stepTimers(Target& target, double dt) {
    for (size_t j = 0; j < target.timers.size(); ++j) {
        // Checked before each timer, since the previous handler may have removed or paused the
        // target.
        if (target.dead || target.paused) {
            return;
        }
        Timer& timer = target.timers[j];
        if (timer.dead || timer.fresh) {
            continue;
        }
        timer.elapsed += dt;
        timer.sinceCall += dt;
        // The delay replaces the interval for the first call only: delay 2 and interval 0.5 give
        // calls at 2, 2.5 and 3. With no delay, the first call comes after one interval.
        const double due = (timer.calls == 0 && timer.delay > 0.0) ? timer.delay : timer.interval;
        if (timer.elapsed + kTimeEpsilon < due) {
            continue;
        }
        // Keep the remainder (even a tiny negative one) so that the phase never drifts; a timer
        // that fell behind catches up by one call per frame, never in a burst.
        timer.elapsed = std::min(timer.elapsed - due, timer.interval);
        // The handler is given the time that really passed since its last call, not the nominal
        // interval.
        const double sinceCall = timer.sinceCall;
        timer.sinceCall = 0.0;
        ++timer.calls;
        // repeat counts the calls after the first, so 2 allows three calls. Marking the timer dead
        // before its last call lets the handler schedule itself again and get a new timer.
        if (timer.repeat < kTimerRepeatForever && timer.calls > timer.repeat) {
            timer.dead = true;
            needsSweep_ = true;
        }
        // The call may append timers (moving `timer`) or destroy the node; copy what it needs.
        const TimerHandler handler = timer.handler;
        Node* node = target.node;
        const node_calls::Hold hold(node);
        node_calls::installed().runTimer(node, handler, static_cast<float>(sinceCall));
    }
}

void Scheduler::sweep() {
    needsSweep_ = false;
    for (const auto& target : targets_) {
        std::erase_if(target->timers, [](const Timer& t) { return t.dead; });
        for (Timer& timer : target->timers) {
            timer.fresh = false;
        }
        target->updateFresh = false;
    }
    // A record may already be in updates_, or be queued twice, if its update was dropped and added
    // again within the step; the check keeps it from being listed twice.
    for (Target* pending : pendingUpdates_) {
        const bool present = std::find(updates_.begin(), updates_.end(), pending) != updates_.end();
        if (!pending->dead && pending->hasUpdate && !present) {
            insertUpdate(pending);
        }
    }
    pendingUpdates_.clear();
    // Dead records are skipped because their lookup entry is already gone, and the node may by now
    // map to a newer record.
    for (const auto& target : targets_) {
        if (!target->dead && !target->paused && isEmpty(*target)) {
            byNode_.erase(target->node);
            target->dead = true;
        }
    }
    // This must come before the next erase, which frees the records that the test reads.
    std::erase_if(updates_, [](const Target* t) { return t->dead || !t->hasUpdate; });
    std::erase_if(targets_, [](const std::unique_ptr<Target>& t) { return t->dead; });
}

}  // namespace petal
