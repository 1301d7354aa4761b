// petal/action_ease.h - easing: an interval action run with its progress reshaped.
//
// An eased action has the duration of the action it wraps and passes it t' = ease(t) instead of
// t. The curves are the usual textbook ones (Robert Penner's), with the ends pinned: ease(0) is
// exactly 0 and ease(1) exactly 1, so an eased "to" action still ends on its value.
//
//   In (rate r)        t^r                      Out (rate r)   t^(1/r)
//   InOut (rate r)     (2t)^r / 2, then mirrored
//   BackIn             t^2 ((s+1) t - s), s = 1.70158: pulls back a little, then goes
//   BackOut            (t-1)^2 ((s+1)(t-1) + s) + 1: overshoots a little, then settles
//   BounceOut          falls and bounces on the end value (pieces with 7.5625 and 2.75)
//   BounceIn           1 - BounceOut(1 - t)
//   ElasticOut (p)     2^(-10t) sin((t - p/4) 2 pi / p) + 1: springs about the end value
//   ElasticIn (p)      -2^(10(t-1)) sin((t - 1 - p/4) 2 pi / p): winds up before it goes
//
// The period p of the elastic curves is in units of the duration (default 0.3); smaller
// periods swing faster. Back and elastic curves leave 0..1 on the way, so the wrapped action
// sees t' below 0 or above 1 (a move overshoots its end point).
//
// The reverse of an eased action is the opposite easing (In <-> Out, BackIn <-> BackOut,
// BounceIn <-> BounceOut, ElasticIn <-> ElasticOut, same rate or period; InOut stays) around the
// reversed inner action.
#pragma once

#include "petal/action.h"
#include "petal/ref_ptr.h"

namespace petal {

/// The shape of an easing curve.
enum class Easing {
    In,
    Out,
    InOut,
    BackIn,
    BackOut,
    BounceIn,
    BounceOut,
    ElasticIn,
    ElasticOut,
};

/// The default period of the elastic curves, in units of the duration.
inline constexpr float kDefaultElasticPeriod = 0.3f;

/// The eased progress for `t`: `parameter` is the rate (In, Out, InOut; > 0) or the period
/// (elastic; > 0) and is ignored by the other curves. Exactly 0 for t <= 0 and 1 for t >= 1.
float easeProgress(Easing easing, float t, float parameter);

/// The easing that undoes `easing` (see the file comment).
Easing oppositeEasing(Easing easing);

class EasedAction : public IntervalAction {
  public:
    /// Runs `inner` (not null) with `easing`; `parameter` as for easeProgress (finite, > 0 for
    /// the curves that use it).
    static EasedAction* create(IntervalAction* inner, Easing easing, float parameter);
    /// Rate forms: t^rate, t^(1/rate), and the in-out blend.
    static EasedAction* createIn(IntervalAction* inner, float rate);
    static EasedAction* createOut(IntervalAction* inner, float rate);
    static EasedAction* createInOut(IntervalAction* inner, float rate);
    static EasedAction* createBackIn(IntervalAction* inner);
    static EasedAction* createBackOut(IntervalAction* inner);
    static EasedAction* createBounceIn(IntervalAction* inner);
    static EasedAction* createBounceOut(IntervalAction* inner);
    /// Elastic forms; `period` > 0 in units of the duration.
    static EasedAction* createElasticIn(IntervalAction* inner,
                                        float period = kDefaultElasticPeriod);
    static EasedAction* createElasticOut(IntervalAction* inner,
                                         float period = kDefaultElasticPeriod);

    void start(Node* target) override;
    void stop() override;
    void update(float t) override;
    /// The opposite easing around the reversed inner action; null (logged) if the inner action
    /// has no reverse.
    EasedAction* reverse() const override;

    Easing easing() const { return easing_; }
    float parameter() const { return parameter_; }
    IntervalAction* inner() const { return inner_.get(); }

  protected:
    EasedAction(IntervalAction* inner, Easing easing, float parameter);

  private:
    RefPtr<IntervalAction> inner_;
    Easing easing_;
    float parameter_;
};

}  // namespace petal
