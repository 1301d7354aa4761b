// petal/actions_instant.h - actions that happen at once: show, hide, place, call a function.
//
// Instant actions have duration 0. Run alone they act in the first step after runAction; inside
// a sequence they act when the sequence's time reaches their place, exactly once, even when one
// long step crosses several parts.
//
// CallFunc runs game code from inside the action manager's step. That code may change anything:
// stop actions (its own included), start new ones, remove nodes from the tree. The manager and
// the composite actions are written for it (petal/action_manager.h).
//
// Every `create` returns an autoreleased action, or null (logged under "petal.actions") for a bad
// argument.
#pragma once

#include <functional>
#include <utility>

#include "petal/action.h"
#include "petal/geometry.h"
#include "petal/ref_ptr.h"

namespace petal {

/// Makes the node visible.
class Show : public InstantAction {
  public:
    static Show* create();
    void update(float t) override;
    /// A Hide.
    InstantAction* reverse() const override;

  protected:
    Show() = default;
};

/// Makes the node invisible.
class Hide : public InstantAction {
  public:
    static Hide* create();
    void update(float t) override;
    /// A Show.
    InstantAction* reverse() const override;

  protected:
    Hide() = default;
};

/// Sets the node's position.
class Place : public InstantAction {
  public:
    /// Places the node at `position` (finite, design units in the parent's space).
    static Place* create(Vec2 position);
    void update(float t) override;
    /// None: logs and returns null.
    InstantAction* reverse() const override;

  protected:
    explicit Place(Vec2 position) : position_(position) {}

  private:
    Vec2 position_;
};

/// Calls a function once.
class CallFunc : public InstantAction {
  public:
    /// Calls `function` (not empty).
    static CallFunc* create(std::function<void()> function);
    /// Calls `function` (not empty) with the node the action runs on.
    static CallFunc* createWithNode(std::function<void(Node*)> function);
    /// Calls `object->method()`. The action keeps a reference to `object` (a Ref, usually a
    /// node or layer) for as long as it exists, so the call never reaches a freed object.
    template <class T>
    static CallFunc* createWithMember(T* object, void (T::*method)());
    /// Calls `object->method(node)` with the node the action runs on; keeps a reference to
    /// `object` as createWithMember does.
    template <class T>
    static CallFunc* createWithMemberAndNode(T* object, void (T::*method)(Node*));

    void update(float t) override;
    /// A CallFunc making the same call (a reversed sequence still makes its calls).
    InstantAction* reverse() const override;

  protected:
    CallFunc(std::function<void(Node*)> function, Ref* keep)
        : function_(std::move(function)), keep_(keep) {}

  private:
    static CallFunc* createKeeping(Ref* keep, bool valid, std::function<void(Node*)> function);

    std::function<void(Node*)> function_;
    RefPtr<Ref> keep_;
};

template <class T>
CallFunc* CallFunc::createWithMember(T* object, void (T::*method)()) {
    return createKeeping(object, object != nullptr && method != nullptr,
                         [object, method](Node*) { (object->*method)(); });
}

template <class T>
CallFunc* CallFunc::createWithMemberAndNode(T* object, void (T::*method)(Node*)) {
    return createKeeping(object, object != nullptr && method != nullptr,
                         [object, method](Node* node) { (object->*method)(node); });
}

}  // namespace petal
