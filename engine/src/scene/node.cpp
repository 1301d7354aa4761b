/*
 * Implements the scene tree: placement, parent and child links, entering and leaving the running
 * state, transforms and drawing. A parent holds one reference to each child and keeps its children
 * sorted by z-order, which visit relies on to draw negative ones behind the node and the rest in
 * front. Adding a child to a running node makes it enter at once, and detaching a running child
 * makes it exit first. Entering resumes a node's timers and actions and exiting pauses them, while
 * cleanup removes them for the whole subtree. Transforms are worked out afresh on each call from
 * position, anchor, scale and rotation.
 */
#include "petal/node.h"

#include <algorithm>
#include <cmath>

#include "petal/log.h"
#include "petal/ref_ptr.h"
#include "time/node_calls.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.node";

bool isFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The scheduler and the action manager below know nodes by declaration only; these are the calls
// they make on them.
void installNodeCalls() {
    node_calls::install({
        .retain = [](Node* node) { node->retain(); },
        .release = [](Node* node) { node->release(); },
        .isRunning = [](const Node* node) { return node->isRunning(); },
        .update = [](Node* node, float dt) { node->update(dt); },
        .runTimer = [](Node* node, TimerHandler handler, float dt) { (node->*handler)(dt); },
    });
}

}  // namespace

Node::Node() {
    // The static makes the first node constructed install the calls, once, so they are in place
    // before a node can be handed to the scheduler or the action manager.
    static const bool installed = (installNodeCalls(), true);
    static_cast<void>(installed);
}

// Children may outlive this node if someone else holds them, so their parent pointer is cleared
// before the reference is given up. No exit handlers run here.
Node::~Node() {
    stopAllActions();
    unscheduleAllTimers();
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

Node* Node::create() {
    return createNode<Node>();
}

bool Node::init() {
    return true;
}

// ---- Placement -------------------------------------------------------------------------------

void Node::setPosition(Vec2 position) {
    if (!isFinite(position)) {
        logWarning(kTag, "setPosition: refused a non-finite position");
        return;
    }
    position_ = position;
}

void Node::setAnchorPoint(Vec2 anchorPoint) {
    if (!isFinite(anchorPoint)) {
        logWarning(kTag, "setAnchorPoint: refused a non-finite anchor");
        return;
    }
    anchorPoint_ = anchorPoint;
}

// The anchor is stored as a fraction of the content size, so it moves with the size: anchor (0.5,
// 0.5) on a 100 x 50 node is the point (50, 25).
Vec2 Node::anchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setContentSize(Size size) {
    // Comparisons with NaN are false, so the negated test refuses NaN together with negative
    // sizes; isfinite then catches infinity. A refused size leaves the old one in place.
    if (!(size.width >= 0.0f && size.height >= 0.0f) || !std::isfinite(size.width) ||
        !std::isfinite(size.height)) {
        logWarning(kTag, "setContentSize: refused %g x %g", static_cast<double>(size.width),
                   static_cast<double>(size.height));
        return;
    }
    contentSize_ = size;
}

void Node::setIgnoresAnchorForPosition(bool ignores) {
    ignoresAnchorForPosition_ = ignores;
}

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScaleX(float scaleX) {
    if (!std::isfinite(scaleX)) {
        logWarning(kTag, "setScaleX: refused a non-finite scale");
        return;
    }
    scaleX_ = scaleX;
}

void Node::setScaleY(float scaleY) {
    if (!std::isfinite(scaleY)) {
        logWarning(kTag, "setScaleY: refused a non-finite scale");
        return;
    }
    scaleY_ = scaleY;
}

void Node::setRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        logWarning(kTag, "setRotation: refused a non-finite angle");
        return;
    }
    rotation_ = degrees;
}

void Node::setZOrder(int zOrder) {
    // A node with a parent must go through reorderChild, since writing zOrder_ directly would
    // leave the parent's list unsorted.
    if (parent_ != nullptr) {
        parent_->reorderChild(this, zOrder);
    } else {
        zOrder_ = zOrder;
    }
}

void Node::setVisible(bool visible) {
    visible_ = visible;
}

void Node::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
}

void Node::setColor(Color3B color) {
    color_ = color;
}

// ---- Tree ------------------------------------------------------------------------------------

bool Node::isAncestorOf(const Node* node) const {
    // The walk starts at the node itself, so a node counts as its own ancestor and addChild also
    // refuses to add a node to itself.
    for (const Node* p = node; p != nullptr; p = p->parent_) {
        if (p == this) {
            return true;
        }
    }
    return false;
}

void Node::addChild(Node* child) {
    if (child == nullptr) {
        logWarning(kTag, "addChild: refused a null child");
        return;
    }
    addChild(child, child->zOrder_);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (child == nullptr) {
        logWarning(kTag, "addChild: refused a null child");
        return;
    }
    addChild(child, zOrder);
    if (child->parent_ == this) {
        child->tag_ = tag;
    }
}

void Node::addChild(Node* child, int zOrder) {
    if (child == nullptr) {
        logWarning(kTag, "addChild: refused a null child");
        return;
    }
    if (child->parent_ != nullptr) {
        logWarning(kTag, "addChild: refused a child that already has a parent");
        return;
    }
    if (child->isAncestorOf(this)) {
        logWarning(kTag, "addChild: refused a node that would become its own ancestor");
        return;
    }
    // This reference belongs to the child list and is given back by detachChild or the destructor.
    // The parent link and the list entry are both set before onEnter, so the child's handlers
    // already see it in the tree.
    child->retain();
    child->parent_ = this;
    insertChild(child, zOrder);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Needs a child that is not in the list, because the binary search relies on sorted z-orders. With
// siblings at 0, 0, 5, a newcomer at 0 lands at index 2.
void Node::insertChild(Node* child, int zOrder) {
    child->zOrder_ = zOrder;
    // The newcomer has the latest arrival, so it goes after every sibling of the same z-order.
    const auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                                     [](int z, const Node* n) { return z < n->zOrder_; });
    children_.insert(at, child);
}

// Looks at direct children only; when several share a tag, the first in z-order wins.
Node* Node::childByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

// Does nothing for a node without a parent. The parent gives up its reference, which may be the
// last, so a caller inside the node must not touch it afterwards.
void Node::removeFromParent(bool cleanup) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, cleanup);
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (child == nullptr || child->parent_ != this) {
        logWarning(kTag, "removeChild: not a child of this node");
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    Node* child = childByTag(tag);
    if (child == nullptr) {
        logWarning(kTag, "removeChildByTag: no child with tag %d", tag);
        return;
    }
    detachChild(child, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Taking from the back shifts no other entries, and testing the list anew each time also
    // removes a child that an exit handler adds.
    while (!children_.empty()) {
        detachChild(children_.back(), cleanup);
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its exit handlers, which may run arbitrary code.
    child->retain();
    // A running child always exits, even when this node is itself in the middle of exiting.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its timers and actions, paused by onExit, and they go on
    // when it next enters a running tree.
    if (cleanup) {
        child->cleanup();
    }
    // Searched for only now, because an exit handler may already have detached the child. In that
    // case the list's reference is gone and only the one taken above is released.
    const auto at = std::find(children_.begin(), children_.end(), child);
    if (at != children_.end()) {
        children_.erase(at);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

void Node::reorderChild(Node* child, int zOrder) {
    if (child == nullptr || child->parent_ != this) {
        logWarning(kTag, "reorderChild: not a child of this node");
        return;
    }
    // The entry is erased before its z-order changes, which keeps the list sorted for the search.
    // The list's reference carries over, so the counts stay as they are. Even with an unchanged
    // z-order the child moves behind its equals, to be drawn after them.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    insertChild(child, zOrder);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllTimers();
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->cleanup();
    }
}

// ---- Running state ---------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are walked, so that a child added by a handler enters through
    // addChild.
    running_ = true;
    // A child's handler may add or remove siblings: walk a held copy, so that every child still
    // present enters exactly once (one added meanwhile has entered through addChild already).
    const std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : snapshot) {
        if (child->parent_ == this && !child->running_) {
            child->onEnter();
        }
    }
    // This node's own timers and actions resume only after its children have entered.
    resumeTimersAndActions();
}

void Node::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pauseTimersAndActions();
    // Cleared before the children exit, so a child that a handler adds now does not enter a tree
    // that is shutting down.
    running_ = false;
    const std::vector<RefPtr<Node>> snapshot(children_.begin(), children_.end());
    for (const RefPtr<Node>& child : snapshot) {
        if (child->parent_ == this && child->running_) {
            child->onExit();
        }
    }
}

// ---- Transforms ------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    const Vec2 anchor = anchorPointInPoints();
    // When the anchor is ignored for placement, adding it back puts the unscaled, unrotated node's
    // (0, 0) corner at the position instead of its anchor.
    const Vec2 origin = ignoresAnchorForPosition_ ? position_ + anchor : position_;
    Affine linear = Affine::scale(scaleX_, scaleY_);
    if (rotation_ != 0.0f) {
        linear = Affine::rotation(rotation_) * linear;
    }
    // origin + R * S * (p - anchor)
    const Vec2 shift = linear.apply(-anchor);
    linear.tx = origin.x + shift.x;
    linear.ty = origin.y + shift.y;
    return linear;
}

Affine Node::parentToNodeTransform() const {
    return nodeToParentTransform().inverted();
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p != nullptr; p = p->parent_) {
        // The right-hand transform applies first, so each parent is multiplied in from the left on
        // the way to the root.
        t = p->nodeToParentTransform() * t;
    }
    return t;
}

Affine Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({{0.0f, 0.0f}, contentSize_});
}

bool Node::containsWorldPoint(Vec2 worldPoint) const {
    const Affine toWorld = nodeToWorldTransform();
    // A node scaled to zero on an axis has no inverse and covers no area, so it contains no point.
    if (!toWorld.isInvertible()) {
        return false;
    }
    const Rect local{{0.0f, 0.0f}, contentSize_};
    return local.containsPoint(toWorld.inverted().apply(worldPoint));
}

// ---- Drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    // Returning here hides the whole subtree as well as the node.
    if (!visible_) {
        return;
    }
    const Affine toWorld = parentToWorld * nodeToParentTransform();
    // The index runs on from the first loop to the second: with z-orders -2, -1, 0, 3, two
    // children are drawn, then this node, then the other two.
    size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, toWorld);
    }
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) {
        children_[i]->visit(renderer, toWorld);
    }
}

void Node::draw(Renderer& /*renderer*/, const Affine& /*nodeToWorld*/) {}

void Node::update(float /*dt*/) {}

}  // namespace petal
