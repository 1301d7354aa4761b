// The runtime's calls into the action manager, kept in one place. Until the action manager's
// header exists these do nothing, so the scheduler and director build and run without it.
#pragma once

#include "petal/node.h"

#if __has_include("petal/action_manager.h")
#include "petal/action_manager.h"
#define PETAL_HAS_ACTION_MANAGER 1
#endif

namespace petal::action_hooks {

#ifdef PETAL_HAS_ACTION_MANAGER
inline void pauseTarget(Node* node) {
    ActionManager::shared().pauseTarget(node);
}
inline void resumeTarget(Node* node) {
    ActionManager::shared().resumeTarget(node);
}
inline void update(float dt) {
    ActionManager::shared().update(dt);
}
inline void removeAllActions() {
    ActionManager::shared().removeAllActions();
}
#else
inline void pauseTarget(Node* /*node*/) {}
inline void resumeTarget(Node* /*node*/) {}
inline void update(float /*dt*/) {}
inline void removeAllActions() {}
#endif

}  // namespace petal::action_hooks
