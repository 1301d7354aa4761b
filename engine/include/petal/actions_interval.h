// petal/actions_interval.h - actions that change one property of a node over a duration:
// position (move, jump), scale, rotation, opacity (fade), and the empty wait (delay).
//
// Every `create` takes the duration first, in seconds (finite, >= 0; 0 means "at once", in the
// first step), and returns an autoreleased action, or null (logged under "petal.actions") for a
// non-finite or negative value or another bad argument.
//
// "To" actions go from whatever the node shows when the action starts to the given value, and
// set exactly that value at the end. "By" actions go from the start value by the given amount;
// their reverse goes back by the same amount. "To" actions have no reverse (null, logged).
//
// Moves and jumps "by" add up: each step adds the change since the previous step to the node's
// position, so two of them running on one node combine and a position set from elsewhere while
// they run is kept. A move or jump "to" sets the position outright each step.
//
// What they do not do: colour tints, skews, bezier paths. Timing rules: petal/action.h.
#pragma once

#include "petal/action.h"
#include "petal/geometry.h"

namespace petal {

/// Moves the node's position to a point.
class MoveTo : public IntervalAction {
  public:
    /// Moves to `position` (design units, in the parent's space) in `duration` seconds.
    static MoveTo* create(float duration, Vec2 position);
    void start(Node* target) override;
    void update(float t) override;
    /// None: logs and returns null.
    IntervalAction* reverse() const override;

  protected:
    MoveTo(float duration, Vec2 position) : IntervalAction(duration), end_(position) {}

  private:
    Vec2 end_;
    Vec2 start_;
};

/// Moves the node's position by a displacement; adds up with other moves (see above).
class MoveBy : public IntervalAction {
  public:
    /// Moves by `delta` (design units) in `duration` seconds.
    static MoveBy* create(float duration, Vec2 delta);
    void start(Node* target) override;
    void update(float t) override;
    /// A move by -delta over the same duration.
    MoveBy* reverse() const override;

  protected:
    MoveBy(float duration, Vec2 delta) : IntervalAction(duration), delta_(delta) {}

  private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

/// Hops the node by a displacement: `jumps` parabolic hops of equal length, each reaching
/// `height` above the straight line at its middle. Adds up with other moves (see above).
class JumpBy : public IntervalAction {
  public:
    /// Hops by `delta` in `duration` seconds; `height` in design units (negative hops down),
    /// `jumps` >= 1.
    static JumpBy* create(float duration, Vec2 delta, float height, int jumps);
    void start(Node* target) override;
    void update(float t) override;
    /// Hops by -delta with the same height and count.
    JumpBy* reverse() const override;

  protected:
    JumpBy(float duration, Vec2 delta, float height, int jumps)
        : IntervalAction(duration), delta_(delta), height_(height), jumps_(jumps) {}

  private:
    Vec2 delta_;
    float height_;
    int jumps_;
    Vec2 start_;
    Vec2 previous_;
};

/// Hops the node to a point, as JumpBy does, ending exactly on the point.
class JumpTo : public IntervalAction {
  public:
    /// Hops to `position` in `duration` seconds; `height` in design units, `jumps` >= 1.
    static JumpTo* create(float duration, Vec2 position, float height, int jumps);
    void start(Node* target) override;
    void update(float t) override;
    /// None: logs and returns null.
    IntervalAction* reverse() const override;

  protected:
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : IntervalAction(duration), end_(position), height_(height), jumps_(jumps) {}

  private:
    Vec2 end_;
    float height_;
    int jumps_;
    Vec2 start_;
};

/// Scales the node to given x and y scales.
class ScaleTo : public IntervalAction {
  public:
    /// Scales both axes to `scale` in `duration` seconds.
    static ScaleTo* create(float duration, float scale);
    /// Scales to `scaleX` and `scaleY` (negative mirrors) in `duration` seconds.
    static ScaleTo* createXY(float duration, float scaleX, float scaleY);
    void start(Node* target) override;
    void update(float t) override;
    /// None: logs and returns null.
    IntervalAction* reverse() const override;

  protected:
    ScaleTo(float duration, float scaleX, float scaleY)
        : IntervalAction(duration), endX_(scaleX), endY_(scaleY) {}

  private:
    float endX_;
    float endY_;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

/// Multiplies the node's scales by factors: ends at start scale x factor.
class ScaleBy : public IntervalAction {
  public:
    /// Multiplies both scales by `factor` in `duration` seconds.
    static ScaleBy* create(float duration, float factor);
    /// Multiplies the x scale by `factorX` and the y scale by `factorY`.
    static ScaleBy* createXY(float duration, float factorX, float factorY);
    void start(Node* target) override;
    void update(float t) override;
    /// A scale by 1/factor; null (logged) when a factor is 0.
    ScaleBy* reverse() const override;

  protected:
    ScaleBy(float duration, float factorX, float factorY)
        : IntervalAction(duration), factorX_(factorX), factorY_(factorY) {}

  private:
    float factorX_;
    float factorY_;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

/// Turns the node to an angle the short way round.
///
/// The turn is the difference between the target angle and the node's rotation at the start,
/// brought into -180..180 degrees (an exact half turn keeps the sign of the difference), so
/// "to 10" from 350 turns 20 degrees clockwise. The last step sets exactly the given angle (10,
/// not 370), which looks the same.
class RotateTo : public IntervalAction {
  public:
    /// Turns to `degrees` (clockwise) in `duration` seconds.
    static RotateTo* create(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;
    /// None: logs and returns null.
    IntervalAction* reverse() const override;

  protected:
    RotateTo(float duration, float degrees) : IntervalAction(duration), end_(degrees) {}

  private:
    float end_;
    float start_ = 0.0f;
    float turn_ = 0.0f;
};

/// Turns the node by an angle (any size; 360 is a full turn clockwise).
class RotateBy : public IntervalAction {
  public:
    /// Turns by `degrees` (clockwise; negative turns anticlockwise) in `duration` seconds.
    static RotateBy* create(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;
    /// A turn by -degrees.
    RotateBy* reverse() const override;

  protected:
    RotateBy(float duration, float degrees) : IntervalAction(duration), turn_(degrees) {}

  private:
    float turn_;
    float start_ = 0.0f;
};

/// Changes the node's opacity to a value; intermediate values are rounded to the nearest step.
class FadeTo : public IntervalAction {
  public:
    /// Fades to `opacity` (0 transparent .. 255 opaque) in `duration` seconds.
    static FadeTo* create(float duration, int opacity);
    void start(Node* target) override;
    void update(float t) override;
    /// None: logs and returns null.
    IntervalAction* reverse() const override;

  protected:
    FadeTo(float duration, int opacity) : IntervalAction(duration), end_(opacity) {}

  private:
    int end_;
    int start_ = 255;
};

/// Fades the node from its current opacity to fully opaque (255).
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    /// A FadeOut of the same duration.
    IntervalAction* reverse() const override;

  protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

/// Fades the node from its current opacity to fully transparent (0).
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    /// A FadeIn of the same duration.
    IntervalAction* reverse() const override;

  protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

/// Does nothing for a duration: the wait inside sequences.
class DelayTime : public IntervalAction {
  public:
    /// Waits `duration` seconds.
    static DelayTime* create(float duration);
    void update(float /*t*/) override {}
    /// A wait of the same length.
    DelayTime* reverse() const override;

  protected:
    explicit DelayTime(float duration) : IntervalAction(duration) {}
};

}  // namespace petal
