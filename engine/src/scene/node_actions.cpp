// Node's action calls, forwarded to the action manager.
#include "petal/action.h"
#include "petal/action_manager.h"
#include "petal/log.h"
#include "petal/node.h"
#include "time/action_checks.h"

namespace petal {

// Returns the action only if the manager accepted it, so null means that nothing was started.
Action* Node::runAction(Action* action) {
    if (!actions::checkNotNull("Node::runAction", action, "action")) {
        return nullptr;
    }
    // A node outside the running tree keeps its new actions paused until onEnter resumes them.
    if (!ActionManager::shared().addAction(action, this, !isRunning())) {
        return nullptr;
    }
    return action;
}

// Both cleanup and the destructor call this, so it must also work for a node that has no actions.
void Node::stopAllActions() {
    ActionManager::shared().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    if (!actions::checkNotNull("Node::stopAction", action, "action")) {
        return;
    }
    // Tested before the comparison below, since an ended action has no target and would otherwise
    // be logged as running on another node. Stopping an action twice is therefore quiet.
    if (action->target() == nullptr) {
        return;  // already ended
    }
    if (action->target() != this) {
        logWarning(actions::kTag, "Node::stopAction: refused an action that runs on another node");
        return;
    }
    ActionManager::shared().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (tag == Action::kTagInvalid) {
        logWarning(actions::kTag, "Node::stopActionByTag: refused the invalid tag");
        return;
    }
    ActionManager::shared().removeActionByTag(tag, this);
}

// The search covers this node's actions only, so other nodes may use the same tag without being
// found here.
Action* Node::actionByTag(int tag) const {
    if (tag == Action::kTagInvalid) {
        logWarning(actions::kTag, "Node::actionByTag: refused the invalid tag");
        return nullptr;
    }
    return ActionManager::shared().actionByTag(tag, this);
}

size_t Node::numberOfRunningActions() const {
    return ActionManager::shared().numberOfRunningActionsInTarget(this);
}

}  // namespace petal
