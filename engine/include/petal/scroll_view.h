// petal/scroll_view.h - a rectangle that shows part of larger content and scrolls it by drags.
//
// A scroll view is a layer of `viewSize` placed by its lower-left corner (anchor (0, 0): it also
// turns and scales about that corner). Its content lives in its container, a child node whose
// lower-left corner sits at the content offset in the scroll view's space: add content to
// container(), not to the scroll view. contentSize() is the size of the content (the
// container's), not of the view. Offset (0, 0) shows the content's lower-left corner at the
// view's lower-left corner; scrolling up through tall content makes the offset's y negative. The
// offset may range over [viewSize - contentSize x container scale, 0] per axis (just 0 when the
// content is smaller than the view).
//
// Drawing is clipped to the view rectangle (renderer clip, petal/renderer.h) unless
// setClippingToBounds(false).
//
// Touches: a single-touch delegate at priority 0 that does not swallow, so menus inside the
// content and touch-set layers beneath still see every touch. It takes a touch only while it is
// in the running scene, visible with all its ancestors, not tracking another touch, and when the
// touch begins inside the view rectangle. A drag moves the offset by the finger's travel along
// the allowed direction(s). With bounce (the default), content can be pulled past its edges,
// following the finger at half speed there, and springs back within the limits after release;
// without it the offset stops at the limits. A release while the finger is moving lets the
// content glide on and slow down (deceleration) until it rests; a glide past an edge is stopped
// quickly and springs back.
//
// Time: glides, springs and animated offsets advance in update(dt), scheduled while the scroll
// view is in the running scene. The delegate, if any, hears every change of the offset.
//
// Failures (bad sizes, non-finite offsets or durations) log under "petal.scrollview" and change
// nothing.
#pragma once

#include "petal/layer.h"
#include "petal/ref_ptr.h"

namespace petal {

class ScrollView;

/// Which way the content may be dragged.
enum class ScrollDirection { Horizontal, Vertical, Both };

/// Hears a scroll view's movements. Not owned by the scroll view; must outlive its use there.
class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    /// The content offset changed (drag, glide, spring, animation or a set call).
    virtual void scrollViewDidScroll(ScrollView& view) = 0;
};

class ScrollView : public Layer {
  public:
    /// Seconds a spring back to the limits takes.
    static constexpr float kBounceDuration = 0.25f;
    /// Fraction of a glide's speed kept after one second (0.95 a frame at 60 frames a second).
    static constexpr float kDecelerationPerSecond = 0.046f;
    /// Speed in units per second under which a glide ends.
    static constexpr float kRestSpeed = 10.0f;
    /// A release later than this after the last move (seconds) does not glide.
    static constexpr float kGlideWindow = 0.1f;

    /// A scroll view of `viewSize` (both > 0) with an empty container whose size is the view
    /// size, autoreleased; null (logged) for a bad size.
    static ScrollView* create(Size viewSize);
    /// The same with `container` (retained; null: an empty node) as the content.
    static ScrollView* createWithContainer(Size viewSize, Node* container);

    ScrollView();
    bool init() override;

    // ---- Geometry ----------------------------------------------------------------------------

    /// The size of the visible rectangle, in the scroll view's units.
    Size viewSize() const { return viewSize_; }
    /// Sets the view size (both > 0 and finite); false (logged, unchanged) otherwise.
    bool setViewSize(Size size);
    /// Sets the content's size (the container's; both >= 0 and finite). A bad size is refused
    /// (logged). The offset is kept; the next drag or release springs it back within the new
    /// limits.
    void setContentSize(Size size) override;
    /// The node holding the content; owned by the scroll view.
    Node* container() const { return container_.get(); }

    /// Position of the content's lower-left corner in the view, in units.
    Vec2 contentOffset() const;
    /// Moves the content at once (not clamped to the limits); ends any glide or animation.
    /// Refused (logged) when not finite.
    void setContentOffset(Vec2 offset);
    /// Moves the content to `offset` over `seconds` (easing out); 0 seconds moves at once.
    /// Refused (logged) for a non-finite offset or a negative or non-finite duration.
    void setContentOffsetInDuration(Vec2 offset, float seconds);
    /// The lowest offset allowed on each axis: viewSize - scaled content size, at most 0.
    Vec2 minContainerOffset() const;
    /// The highest offset allowed on each axis: (0, 0).
    Vec2 maxContainerOffset() const { return {0.0f, 0.0f}; }

    // ---- Behaviour ---------------------------------------------------------------------------

    ScrollDirection direction() const { return direction_; }
    void setDirection(ScrollDirection direction) { direction_ = direction; }
    /// Whether content can be pulled past its edges and springs back; default true.
    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    /// Whether drawing is limited to the view rectangle; default true.
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    /// The listener of offset changes (not owned; null: none).
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* delegate() const { return delegate_; }

    /// True while a finger holds the content.
    bool isDragging() const { return static_cast<bool>(tracked_); }
    /// True while the content glides, springs back or runs an animated offset.
    bool isMoving() const { return motion_ != Motion::None; }
    /// The view rectangle in world (scene) units: the box a touch must begin in.
    Rect viewRectInWorld() const;

    // ---- Layer -------------------------------------------------------------------------------

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    /// Advances a glide, a spring or an animated offset by `dt` seconds.
    void update(float dt) override;
    /// Draws the subtree, clipped to the view rectangle when clipping.
    void visit(Renderer& renderer, const Affine& parentToWorld) override;
    void onEnter() override;
    void onExit() override;

  protected:
    ~ScrollView() override;

  private:
    enum class Motion { None, Glide, Tween };

    bool setUp(Size viewSize, Node* container);
    void moveContainer(Vec2 offset);
    bool scrollsX() const { return direction_ != ScrollDirection::Vertical; }
    bool scrollsY() const { return direction_ != ScrollDirection::Horizontal; }
    Vec2 clampedOffset(Vec2 offset) const;
    Vec2 rubberBand(Vec2 raw) const;
    Vec2 unRubberBand(Vec2 offset) const;
    void startTween(Vec2 target, float seconds);
    void springBackIfNeeded();
    void letGo(bool mayGlide);
    void stepGlide(float dt);
    void stepTween(float dt);
    bool hasVisibleAncestors() const;

    Size viewSize_;
    RefPtr<Node> container_;
    ScrollViewDelegate* delegate_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Both;
    bool bounceable_ = true;
    bool clipping_ = true;

    // The finger holding the content, where it was last (in the scroll view's units), the
    // offset it would give without the rubber band, and the speed it moved at.
    RefPtr<Touch> tracked_;
    Vec2 lastTouch_;
    Vec2 rawOffset_;
    Vec2 velocity_;  // units per second
    float sinceMove_ = 0.0f;

    Motion motion_ = Motion::None;
    Vec2 tweenFrom_;
    Vec2 tweenTo_;
    float tweenTime_ = 0.0f;
    float tweenDuration_ = 0.0f;
};

}  // namespace petal
