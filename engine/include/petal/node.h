// petal/node.h - the scene graph's node: placement, children, transforms, actions and timers.
//
// A node is placed in its parent's space by its position, anchor point, content size, scale
// (x and y; negative mirrors), rotation (degrees, clockwise) and, for layers and scenes, the
// rule that the position names the lower-left corner while turning and scaling still happen
// about the anchor (`setIgnoresAnchorForPosition(true)`).
//
// Children are kept sorted by z-order, then by order of arrival; drawing visits children with a
// negative z-order first, then the node itself, then the rest. A parent holds one reference to
// each child. Removing a child with clean-up also stops its actions and timers (recursively).
//
// A node is "running" while it belongs to the running scene's tree (see Director). Actions and
// timers of a node that is not running are kept but paused; they resume when it enters a running
// tree. Destroying a node stops its actions and timers.
//
// Forbidden times: none of these calls may be made from another thread.
#pragma once

#include <cstdint>
#include <vector>

#include "petal/color.h"
#include "petal/geometry.h"
#include "petal/ref.h"
#include "petal/timer_handler.h"

namespace petal {

class Action;
class Renderer;

class Node : public Ref {
  public:
    /// The tag of a node that has none.
    static constexpr int kTagInvalid = -1;
    /// Repeat count of a timer that runs until unscheduled.
    static constexpr unsigned kRepeatForever = kTimerRepeatForever;

    /// A new empty node, autoreleased.
    static Node* create();
    /// Second-phase initialisation; subclasses call the parent's init first. Returns false on
    /// failure, in which case create() destroys the object.
    virtual bool init();

    // ---- Placement -------------------------------------------------------------------------

    /// Position of the anchor point in the parent's space (of the lower-left corner when the
    /// node ignores its anchor for position).
    Vec2 position() const { return position_; }
    void setPosition(Vec2 position);
    /// Anchor point as a fraction of the content size: (0, 0) lower-left, (0.5, 0.5) centre.
    Vec2 anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Vec2 anchorPoint);
    /// The anchor point in the node's own units: anchorPoint x contentSize.
    Vec2 anchorPointInPoints() const;
    /// Untransformed size in the node's own units.
    Size contentSize() const { return contentSize_; }
    virtual void setContentSize(Size size);
    /// When true the position is that of the lower-left corner; rotation and scale still turn
    /// about the anchor. Layers and scenes set it.
    bool ignoresAnchorForPosition() const { return ignoresAnchorForPosition_; }
    void setIgnoresAnchorForPosition(bool ignores);

    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    /// The uniform scale; meaningful only when scaleX equals scaleY (returns scaleX).
    float scale() const { return scaleX_; }
    /// Sets both scales. Negative values mirror; zero makes the node vanish (empty box, no hits).
    void setScale(float scale);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    /// Rotation in degrees, clockwise.
    float rotation() const { return rotation_; }
    void setRotation(float degrees);

    /// Draw and touch order among siblings; set through addChild or reorderChild once parented.
    int zOrder() const { return zOrder_; }
    /// Sets the z-order; when parented this is reorderChild on the parent.
    void setZOrder(int zOrder);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible);
    /// Opacity 0 (transparent) .. 255 (opaque). Not inherited by children unless a subclass
    /// says so.
    uint8_t opacity() const { return opacity_; }
    virtual void setOpacity(uint8_t opacity);
    /// Tint colour; white leaves the picture unchanged.
    Color3B color() const { return color_; }
    virtual void setColor(Color3B color);

    // ---- Tree ------------------------------------------------------------------------------

    Node* parent() const { return parent_; }
    /// Children in drawing order (z-order, then order of arrival).
    const std::vector<Node*>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }

    /// Adds `child` with its own current z-order and tag. Refused (logged) if null, this node,
    /// already parented, or an ancestor of this node.
    void addChild(Node* child);
    /// Adds `child` at `zOrder`.
    void addChild(Node* child, int zOrder);
    /// Adds `child` at `zOrder` and sets its tag.
    void addChild(Node* child, int zOrder, int tag);
    /// The first child with `tag`, or null.
    Node* childByTag(int tag) const;
    /// Removes this node from its parent (if any); with `cleanup` its actions and timers stop.
    void removeFromParent(bool cleanup = true);
    /// Removes `child`; ignored (logged) if it is not a child of this node.
    void removeChild(Node* child, bool cleanup = true);
    /// Removes the first child with `tag`; ignored (logged) if there is none.
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    /// Moves `child` to `zOrder`; it then comes after the siblings already at that z-order.
    void reorderChild(Node* child, int zOrder);
    /// Stops every action and timer of this node and of all its descendants.
    virtual void cleanup();

    // ---- Running state ---------------------------------------------------------------------

    /// True while the node is part of the running scene's tree.
    bool isRunning() const { return running_; }
    /// Called when the node joins a running tree; overrides must call the base first.
    virtual void onEnter();
    /// Called when a transition into the node's scene has finished.
    virtual void onEnterTransitionDidFinish();
    /// Called when a transition out of the node's scene starts.
    virtual void onExitTransitionDidStart();
    /// Called when the node leaves a running tree; overrides must call the base last.
    virtual void onExit();

    // ---- Transforms ------------------------------------------------------------------------

    /// Maps the node's own units into its parent's space.
    Affine nodeToParentTransform() const;
    /// Maps parent space into the node's units (zero transform when the node is squashed).
    Affine parentToNodeTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const;
    /// World (scene) point to the node's own units; never NaN.
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    /// The node's own point to world (scene) units.
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    /// The node's content rectangle in its parent's space (axis-aligned; empty when scaled to 0).
    Rect boundingBox() const;
    /// True when `worldPoint` lies on the node's content rectangle; never for a squashed node.
    bool containsWorldPoint(Vec2 worldPoint) const;

    // ---- Drawing ---------------------------------------------------------------------------

    /// Draws this node and its subtree, if visible. `parentToWorld` maps the parent's space to
    /// the target's units.
    virtual void visit(Renderer& renderer, const Affine& parentToWorld);
    /// Draws the node itself; `nodeToWorld` maps the node's units to the target's units. The
    /// base node draws nothing.
    virtual void draw(Renderer& renderer, const Affine& nodeToWorld);

    // ---- Actions ---------------------------------------------------------------------------

    /// Starts `action` on this node (the action manager keeps a reference) and returns it.
    /// Several actions run together, stepped each frame in the order they were started.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    /// The first running action with `tag`, or null.
    Action* actionByTag(int tag) const;
    /// Number of actions running (or paused) on this node.
    size_t numberOfRunningActions() const;

    // ---- Timers ----------------------------------------------------------------------------

    /// Calls update(dt) every frame, before the timers of nodes with a larger priority.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    /// The per-frame handler; the base does nothing.
    virtual void update(float dt);
    /// Calls `handler` every `interval` seconds (0 = every frame), `repeat` + 1 times in all
    /// (kRepeatForever: until unscheduled), the first time after `delay` seconds (after `interval`
    /// when `delay` is 0). Scheduling a handler again updates its interval.
    void schedule(TimerHandler handler, float interval = 0.0f, unsigned repeat = kRepeatForever,
                  float delay = 0.0f);
    /// Calls `handler` once after `delay` seconds.
    void scheduleOnce(TimerHandler handler, float delay);
    void unschedule(TimerHandler handler);
    /// Cancels every timer and the per-frame update of this node.
    void unscheduleAllTimers();
    bool isScheduled(TimerHandler handler) const;
    /// Pauses this node's timers and actions; they resume where they were.
    void pauseTimersAndActions();
    void resumeTimersAndActions();

    // Typed forms of the timer calls for handlers of derived classes.
    template <class T>
    void schedule(void (T::*handler)(float), float interval = 0.0f,
                  unsigned repeat = kRepeatForever, float delay = 0.0f) {
        schedule(timerHandler(handler), interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*handler)(float), float delay) {
        scheduleOnce(timerHandler(handler), delay);
    }
    template <class T>
    void unschedule(void (T::*handler)(float)) {
        unschedule(timerHandler(handler));
    }
    template <class T>
    bool isScheduled(void (T::*handler)(float)) const {
        return isScheduled(timerHandler(handler));
    }

    /// Use create() or createNode<T>(); public so that createNode can allocate subclasses.
    Node();

  protected:
    ~Node() override;

  private:
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);
    bool isAncestorOf(const Node* node) const;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    int zOrder_ = 0;
    int tag_ = kTagInvalid;
    Color3B color_;
    uint8_t opacity_ = 255;
    bool visible_ = true;
    bool running_ = false;
    bool ignoresAnchorForPosition_ = false;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
};

/// Allocates a T, runs init() and returns it autoreleased, or null (destroyed) if init fails.
/// The usual body of a class's static create().
template <class T, class... Args>
T* createNode(Args&&... args) {
    T* node = new T(static_cast<Args&&>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    return autoreleased(node);
}

}  // namespace petal
