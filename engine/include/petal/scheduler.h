// petal/scheduler.h - per-node timers and per-frame updates, stepped once a frame by the director.
//
// A timer is keyed by (node, handler): scheduling the same handler on the same node again only
// changes its interval (its progress, repeat count and first delay stay), and unscheduling names
// the handler, so a handler can unschedule itself. A timer with interval i, repeat r and delay d
// is called r + 1 times (kTimerRepeatForever: until unscheduled): first after d seconds (after i
// when d is 0), then every i seconds (every frame when i is 0), at most once per frame. Times are
// summed in double precision and compared with a tolerance of kTimeEpsilon, so a one-shot after
// 5.0 s on a 1/60 s clock fires on frame 300, not 301. Each call receives the seconds since the
// timer's previous call (since it was scheduled, for the first call).
//
// Per-frame updates call Node::update(dt) on every frame, ordered by priority (lower first), equal
// priorities in the order they were scheduled. In each step all updates run first, then the
// timers, in the order their nodes were first scheduled.
//
// Pausing a node keeps its timers and update where they are; a node's entries start paused when
// the node is not running (see Node::onEnter / onExit). The scheduler does not own its nodes: a
// node unschedules everything when it is destroyed. While a handler runs, its node is retained,
// and the handler may schedule, unschedule, pause or destroy any node, including its own: removals
// take effect at once (a removed timer is not called again), and timers or updates added during a
// step first run in the next step.
//
// Not thread-safe: used only from the thread that runs the director.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "petal/timer_handler.h"

namespace petal {

class Node;

class Scheduler {
  public:
    /// Tolerance of the firing test, in seconds: far below one frame, far above rounding.
    static constexpr double kTimeEpsilon = 1e-4;

    /// The one scheduler of the process (never destroyed).
    static Scheduler& shared();

    /// Schedules `handler` on `target` (interval and delay in seconds, >= 0 and finite). False
    /// (logged, nothing changed) for a null target or handler or a bad time. A timer that exists
    /// already only takes the new interval (logged at debug level) and true is returned.
    bool scheduleTimer(Node* target, TimerHandler handler, float interval, unsigned repeat,
                       float delay);
    /// Calls target->update(dt) every frame at `priority`. False (logged) for a null target or
    /// when the target already has an update (its priority is kept).
    bool scheduleUpdate(Node* target, int priority);
    /// Removes one timer; nothing happens when it does not exist.
    void unscheduleTimer(const Node* target, TimerHandler handler);
    /// Removes the per-frame update of `target`, if any.
    void unscheduleUpdate(const Node* target);
    /// Removes every timer and the update of `target`, and forgets its paused state.
    void unscheduleAllForTarget(const Node* target);
    /// Removes every timer and update of every node.
    void unscheduleAll();

    /// True when the timer exists (a one-shot that has fired, or is being called for the last
    /// time, no longer exists).
    bool isTimerScheduled(const Node* target, TimerHandler handler) const;
    bool isUpdateScheduled(const Node* target) const;

    /// Stops the clock of `target`'s timers and update until resumeTarget; also remembered for
    /// a target that has nothing scheduled yet. Null is ignored.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    /// True when `target` is paused (explicitly, or because it had entries while not running).
    bool isTargetPaused(const Node* target) const;
    /// True when `target` has a timer or an update that the next step may call: some exist and
    /// the target is not paused.
    bool isTargetTicking(const Node* target) const;

    /// Advances every unpaused timer and update by `dt` seconds (negative or NaN counts as 0).
    void update(float dt);

    /// Number of live timers plus per-frame updates, over all nodes (for tests and traces).
    size_t scheduledCount() const;
    /// True while update() is calling handlers.
    bool isUpdating() const { return updating_; }

  private:
    struct Timer {
        TimerHandler handler = nullptr;
        double interval = 0.0;
        double delay = 0.0;
        unsigned repeat = 0;
        unsigned calls = 0;
        double elapsed = 0.0;    // time counted towards the next call
        double sinceCall = 0.0;  // time since the previous call (the dt handed over)
        bool dead = false;
        bool fresh = false;  // added during the current step; first runs in the next one
    };
    struct Target {
        Node* node = nullptr;
        bool paused = false;
        bool dead = false;
        bool hasUpdate = false;
        bool updateFresh = false;
        int priority = 0;
        std::vector<Timer> timers;
    };

    Scheduler() = default;
    Target* find(const Node* node) const;
    Target& findOrAdd(Node* node);
    void removeTarget(Target* target);
    void stepTimers(Target& target, double dt);
    void insertUpdate(Target* target);
    void sweep();
    bool isEmpty(const Target& target) const;

    std::vector<std::unique_ptr<Target>> targets_;  // in order of first scheduling
    std::unordered_map<const Node*, Target*> byNode_;
    std::vector<Target*> updates_;         // sorted by priority, then order of scheduling
    std::vector<Target*> pendingUpdates_;  // scheduled during a step
    bool updating_ = false;
    bool needsSweep_ = false;
};

}  // namespace petal
