// petal/action_manager.h - runs every node's actions, once per frame.
//
// The director calls `update(dt)` once per frame, after the timers. Each call steps every action
// of every target that is not paused, once, with `dt`: targets in the order in which they first
// got an action, and a target's actions in the order they were started. Actions that are done
// after their step are stopped and dropped. Nodes reach the manager through Node::runAction,
// stopAction and friends; game code rarely calls it directly.
//
// Changes from inside a step are safe: an action's code (a CallFunc) may stop any action, its
// own included, start new ones, pause targets, or remove its own node from the tree so that it
// is destroyed. While an action steps, the manager holds a reference to it and to its target;
// removals made during the step take effect at once (the removed actions do not step again) but
// the bookkeeping is tidied after the pass. Actions started during a pass first step in the next
// call. `update` itself must not be called from inside a step (refused, logged).
//
// Ownership: the manager keeps one reference to each action it runs and none to the targets;
// a node's destructor stops its actions. Pausing keeps a target's actions where they are; a
// target paused before it has any action stays paused for the actions it gets later, until it is
// resumed or its actions are all removed.
//
// Not thread-safe; one manager per process, on the thread that runs the director.
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <vector>

#include "petal/ref_ptr.h"

namespace petal {

class Action;
class Node;

class ActionManager {
  public:
    /// The one manager of the process (never destroyed).
    static ActionManager& shared();

    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target` and keeps a reference to it. `paused` applies when the target
    /// has no actions and no pause yet; otherwise the target's state stays. Refused (logged,
    /// false) for a null argument or an action that is already running.
    bool addAction(Action* action, Node* target, bool paused);
    /// Stops and drops every action of `target`, and forgets its pause.
    void removeAllActionsFromTarget(Node* target);
    /// Stops and drops `action` if the manager runs it; otherwise does nothing.
    void removeAction(Action* action);
    /// Stops and drops the first action of `target` with `tag`, if any.
    void removeActionByTag(int tag, Node* target);
    /// The first action of `target` with `tag` (running or paused), or null.
    Action* actionByTag(int tag, const Node* target) const;
    /// Number of actions `target` has (running or paused).
    size_t numberOfRunningActionsInTarget(const Node* target) const;
    /// Holds `target`'s actions where they are until resumeTarget.
    void pauseTarget(Node* target);
    /// Lets `target`'s actions run again.
    void resumeTarget(Node* target);
    /// True when `target` is paused.
    bool isTargetPaused(const Node* target) const;
    /// Stops and drops every action of every target (tests, shutdown).
    void removeAllActions();
    /// Number of targets with actions or a pause.
    size_t targetCount() const { return byTarget_.size(); }

    /// Steps every running action once by `dt` seconds (finite, >= 0; otherwise refused,
    /// logged).
    void update(float dt);

  private:
    struct TargetEntry {
        Node* target;  // null once the entry is dropped during a pass
        bool paused;
        std::vector<RefPtr<Action>> actions;  // null slots are removed after a pass
    };
    using EntryList = std::list<TargetEntry>;

    ActionManager() = default;
    ~ActionManager() = default;

    TargetEntry* find(const Node* target) const;
    RefPtr<Action> takeAction(TargetEntry& entry, size_t index);
    void dropEntry(TargetEntry& entry, std::vector<RefPtr<Action>>& released);
    void tidyEntry(const Node* target);
    void tidyAll();

    EntryList entries_;  // in order of first action; never erased from during a pass
    std::unordered_map<const Node*, EntryList::iterator> byTarget_;
    bool updating_ = false;
    bool untidy_ = false;
};

}  // namespace petal
