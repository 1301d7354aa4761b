// petal/actions_compound.h - actions made of actions: one after another (Sequence), together
// (Spawn), n times (Repeat) and without end (RepeatForever).
//
// Timing is exact: a sequence's parts follow each other at the sums of their durations, a
// repeat's loops at multiples of one loop's duration. When one step covers several parts or
// loops, each of them still runs to its end in order, and each instant action among them acts
// exactly once. A repeat for ever carries the excess of every loop into the next, so it never
// drifts from the clock.
//
// A part's code may stop or restart the composite that runs it (a CallFunc stopping all actions
// of its node); the composite then does nothing more in that step.
//
// What they do not do: time never runs backwards inside a sequence or repeat. An easing that
// overshoots (back-in, elastic) only reaches into the part it is in; parts already ended stay
// ended.
//
// Ownership: a composite keeps a reference to each part. A part should not also run elsewhere
// at the same time. Every `create` returns an autoreleased action or null (logged under
// "petal.actions") when a part is null or a count is out of range.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "petal/action.h"
#include "petal/ref_ptr.h"

namespace petal {

/// Runs its parts one after another; its duration is the sum of theirs.
class Sequence : public IntervalAction {
  public:
    /// A sequence of `parts` (at least one, none null; the same action may appear twice).
    static Sequence* create(std::initializer_list<FiniteTimeAction*> parts);
    /// The same, from a vector.
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& parts);

    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The reversed parts in reverse order; null (logged) if a part has no reverse.
    Sequence* reverse() const override;
    size_t partCount() const { return parts_.size(); }

  protected:
    explicit Sequence(double duration) : IntervalAction(duration) {}

  private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        double begin = 0.0;  // seconds from the sequence's start
        double end = 0.0;
    };
    std::vector<Part> parts_;
    size_t current_ = 0;  // first part not yet ended
    bool currentStarted_ = false;
};

/// Runs its parts together, all started at once; its duration is the longest part's.
class Spawn : public IntervalAction {
  public:
    /// Runs `parts` together (at least one, none null, no action twice).
    static Spawn* create(std::initializer_list<FiniteTimeAction*> parts);
    /// The same, from a vector.
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& parts);

    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The reversed parts together; null (logged) if a part has no reverse.
    Spawn* reverse() const override;
    size_t partCount() const { return parts_.size(); }

  protected:
    explicit Spawn(double duration) : IntervalAction(duration) {}

  private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        double duration = 0.0;
        bool running = false;
    };
    std::vector<Part> parts_;
};

/// Runs an action a number of times; its duration is the count times the action's.
class Repeat : public IntervalAction {
  public:
    /// Runs `action` (not null) `times` times (>= 1).
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The reversed action, the same number of times; null (logged) if it has no reverse.
    Repeat* reverse() const override;
    unsigned times() const { return times_; }
    /// Loops ended so far in the current run.
    unsigned completedLoops() const { return completed_; }

  protected:
    Repeat(FiniteTimeAction* action, unsigned times);

  private:
    RefPtr<FiniteTimeAction> inner_;
    double innerDuration_;
    unsigned times_;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

/// Runs an action again and again until stopped; never done.
///
/// The excess of the step that ends a loop is carried into the next loop, and one long step may
/// run several loops. An action of duration 0 runs once per step.
class RepeatForever : public Action {
  public:
    /// Repeats `action` (not null).
    static RepeatForever* create(FiniteTimeAction* action);

    void start(Node* target) override;
    void stop() override;
    void step(float dt) override;
    /// Not meaningful for an endless action; does nothing.
    void update(float /*t*/) override {}
    bool isDone() const override { return false; }
    /// Repeats the reversed action for ever; null (logged) if it has no reverse.
    RepeatForever* reverse() const override;
    FiniteTimeAction* inner() const { return inner_.get(); }

  protected:
    explicit RepeatForever(FiniteTimeAction* action);

  private:
    RefPtr<FiniteTimeAction> inner_;
    IntervalAction* interval_;  // inner_ as an interval action, or null for an instant one
};

}  // namespace petal
