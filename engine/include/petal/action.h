// petal/action.h - the base of everything a node can run over time: actions.
//
// An action changes its target node step by step. The action manager (petal/action_manager.h)
// starts it on a node, calls `step(dt)` once per frame with the frame's seconds, and removes it
// (calling `stop()`) when `isDone()` turns true or when the node stops it. Composite actions
// (sequence, spawn, repeat, easing) drive their parts through the same calls.
//
// Families:
//   - FiniteTimeAction: an action with a duration in seconds.
//   - IntervalAction: runs over its duration. Elapsed time accumulates the steps exactly as
//     given (the first step is not skipped); `update(t)` receives t = min(1, elapsed/duration),
//     and an action whose elapsed time is within a millionth of its duration counts as ended,
//     so 60 steps of 1/60 s end a 1 s action at exactly its end value. Duration 0 gives t = 1 at
//     the first step.
//   - InstantAction: duration 0; does its work once, in its first step.
//   - RepeatForever (petal/actions_compound.h) is an Action with no end.
//
// What it does not do: an action runs in one place at a time (one target, one parent action);
// starting it again restarts it. `stop()` never touches the target (it may be in the middle of
// being destroyed): an action's visible effect happens in `update`.
//
// Ownership: actions are reference counted and created autoreleased by their `create`
// functions; the action manager keeps a reference while an action runs, composites keep one
// to each part. `reverse()` returns a new autoreleased action.
#pragma once

#include <cstddef>
#include <cstdint>

#include "petal/ref.h"

namespace petal {

class Node;

class Action : public Ref {
  public:
    /// The tag of an action that has none.
    static constexpr int kTagInvalid = -1;

    /// The node the action runs on; null when it is not running.
    Node* target() const { return target_; }
    /// True between start() and stop().
    bool isRunning() const { return target_ != nullptr; }
    /// A number chosen by the caller to find the action again (Node::actionByTag).
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    /// Begins a run on `target` (never null) from the beginning. Called by the action manager
    /// and by composite actions; overrides call the base first.
    virtual void start(Node* target);
    /// Ends the run and forgets the target. Never touches the target. Overrides call the base
    /// last.
    virtual void stop();
    /// Advances the run by `dt` seconds (finite, >= 0).
    virtual void step(float dt) = 0;
    /// Applies the state at progress `t`: 0 is the beginning, 1 the end. Easing may pass values
    /// a little outside 0..1.
    virtual void update(float t) = 0;
    /// True once the run has reached its end.
    virtual bool isDone() const = 0;
    /// A new autoreleased action that undoes this one (the text's "back"), or null (logged) for
    /// an action that has none, such as the "to" actions.
    virtual Action* reverse() const;

  protected:
    Action() = default;
    ~Action() override;

    /// Changes at every start() and stop(). A composite compares it before and after calling
    /// into a part to learn whether it was stopped or restarted from inside that part.
    uint32_t runId() const { return runId_; }
    /// Logs that this kind of action has no reverse; returns null for the caller to return.
    static std::nullptr_t refuseReverse(const char* kind);

  private:
    Node* target_ = nullptr;
    int tag_ = kTagInvalid;
    uint32_t runId_ = 0;
};

/// An action with a known duration; composites take these as parts.
class FiniteTimeAction : public Action {
  public:
    /// Length in seconds (>= 0).
    float duration() const { return static_cast<float>(duration_); }
    FiniteTimeAction* reverse() const override;

  protected:
    explicit FiniteTimeAction(double duration) : duration_(duration) {}
    double duration_;
};

/// An action that runs over its duration; see the file comment for the timing rules.
class IntervalAction : public FiniteTimeAction {
  public:
    void start(Node* target) override;
    /// Adds `dt` to the elapsed time and applies the progress.
    void step(float dt) override;
    /// True once the elapsed time has reached the duration.
    bool isDone() const override;
    /// Seconds run so far (may exceed the duration by the last step's excess).
    double elapsed() const { return elapsed_; }
    /// Progress 0..1 for the elapsed time.
    float progress() const;
    IntervalAction* reverse() const override;

  protected:
    explicit IntervalAction(double duration) : FiniteTimeAction(duration) {}

  private:
    double elapsed_ = 0.0;
};

/// An action of duration 0 that does its work once, in its first step (update(1)).
class InstantAction : public FiniteTimeAction {
  public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    InstantAction* reverse() const override;

  protected:
    InstantAction() : FiniteTimeAction(0.0) {}

  private:
    bool done_ = false;
};

/// Tolerance of time comparisons for a run of `duration` seconds: a millionth of it, at least
/// a microsecond. Float steps (1/60 s is not exact) never add up to more error than this.
double actionTimeTolerance(double duration);

}  // namespace petal
