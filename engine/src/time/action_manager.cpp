#include "petal/action_manager.h"

#include <algorithm>
#include <cmath>

#include "petal/action.h"
#include "petal/log.h"
#include "time/action_checks.h"
#include "time/node_calls.h"

namespace petal {

// Two rules keep calls from inside a step (and from destructors) safe:
//   - during a pass nothing is erased: removed actions leave null slots and dropped targets
//     leave entries with a null target, both cleared by tidyAll() after the pass;
//   - removed actions are released only at the end of the public call, when the bookkeeping is
//     whole again, because releasing one may destroy a node that calls back into the manager.

ActionManager& ActionManager::shared() {
    // Never destroyed: actions still held at exit would otherwise release nodes whose
    // destructors call back into a destroyed manager.
    static ActionManager* const manager = new ActionManager();
    return *manager;
}

ActionManager::TargetEntry* ActionManager::find(const Node* target) const {
    const auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : &*it->second;
}

bool ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!actions::checkNotNull("ActionManager::addAction", action, "action") ||
        !actions::checkNotNull("ActionManager::addAction", target, "target")) {
        return false;
    }
    if (action->isRunning()) {
        logWarning(actions::kTag,
                   "ActionManager::addAction: refused an action that is already running");
        return false;
    }
    TargetEntry* entry = find(target);
    if (entry == nullptr) {
        entries_.push_back(TargetEntry{target, paused, {}});
        byTarget_.emplace(target, std::prev(entries_.end()));
        entry = &entries_.back();
    }
    entry->actions.emplace_back(action);
    action->start(target);
    return true;
}

RefPtr<Action> ActionManager::takeAction(TargetEntry& entry, size_t index) {
    RefPtr<Action> action = std::move(entry.actions[index]);
    if (action) {
        untidy_ = true;
        if (action->isRunning()) {
            action->stop();
        }
    }
    return action;
}

void ActionManager::dropEntry(TargetEntry& entry, std::vector<RefPtr<Action>>& released) {
    for (size_t i = 0; i < entry.actions.size(); ++i) {
        if (entry.actions[i]) {
            released.push_back(takeAction(entry, i));
        }
    }
    const auto it = byTarget_.find(entry.target);
    const EntryList::iterator position = it->second;
    byTarget_.erase(it);
    if (updating_) {
        entry.target = nullptr;  // a pass may be walking it; tidyAll() erases it
        untidy_ = true;
    } else {
        entries_.erase(position);
    }
}

void ActionManager::tidyEntry(const Node* target) {
    if (updating_) {
        return;
    }
    const auto it = byTarget_.find(target);
    if (it == byTarget_.end()) {
        return;
    }
    TargetEntry& entry = *it->second;
    std::erase_if(entry.actions, [](const RefPtr<Action>& slot) { return !slot; });
    if (entry.actions.empty() && !entry.paused) {
        entries_.erase(it->second);
        byTarget_.erase(it);
    }
}

void ActionManager::tidyAll() {
    untidy_ = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        std::erase_if(it->actions, [](const RefPtr<Action>& slot) { return !slot; });
        if (it->target != nullptr && it->actions.empty() && !it->paused) {
            byTarget_.erase(it->target);
            it->target = nullptr;
        }
        it = it->target == nullptr ? entries_.erase(it) : std::next(it);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    TargetEntry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    std::vector<RefPtr<Action>> released;
    dropEntry(*entry, released);
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr || !action->isRunning()) {
        return;
    }
    Node* target = action->target();
    TargetEntry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    RefPtr<Action> released;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i].get() == action) {
            released = takeAction(*entry, i);
            break;
        }
    }
    tidyEntry(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    TargetEntry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    RefPtr<Action> released;
    for (size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->tag() == tag) {
            released = takeAction(*entry, i);
            break;
        }
    }
    tidyEntry(target);
}

Action* ActionManager::actionByTag(int tag, const Node* target) const {
    const TargetEntry* entry = find(target);
    if (entry == nullptr) {
        return nullptr;
    }
    for (const RefPtr<Action>& slot : entry->actions) {
        if (slot && slot->tag() == tag) {
            return slot.get();
        }
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const TargetEntry* entry = find(target);
    if (entry == nullptr) {
        return 0;
    }
    return static_cast<size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(),
                      [](const RefPtr<Action>& slot) { return static_cast<bool>(slot); }));
}

void ActionManager::pauseTarget(Node* target) {
    if (!actions::checkNotNull("ActionManager::pauseTarget", target, "target")) {
        return;
    }
    TargetEntry* entry = find(target);
    if (entry == nullptr) {
        // Remembered, so that actions started later wait for the resume too.
        entries_.push_back(TargetEntry{target, true, {}});
        byTarget_.emplace(target, std::prev(entries_.end()));
        return;
    }
    entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    TargetEntry* entry = find(target);
    if (entry == nullptr) {
        return;
    }
    entry->paused = false;
    if (entry->actions.empty()) {
        if (updating_) {
            untidy_ = true;
        } else {
            tidyEntry(target);
        }
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const TargetEntry* entry = find(target);
    return entry != nullptr && entry->paused;
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Action>> released;
    for (auto it = entries_.begin(); it != entries_.end();) {
        TargetEntry& entry = *it++;  // dropEntry may erase it
        if (entry.target != nullptr) {
            dropEntry(entry, released);
        }
    }
}

void ActionManager::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) {
        logWarning(actions::kTag, "ActionManager::update: refused dt %g (must be finite and >= 0)",
                   static_cast<double>(dt));
        return;
    }
    if (updating_) {
        logWarning(actions::kTag, "ActionManager::update: refused a call from inside an action");
        return;
    }
    if (entries_.empty()) {
        return;
    }
    updating_ = true;
    // Targets and actions added during the pass come after these and wait for the next one.
    const auto last = std::prev(entries_.end());
    for (auto it = entries_.begin();; ++it) {
        TargetEntry& entry = *it;
        if (entry.target != nullptr && !entry.paused) {
            const node_calls::Hold keepTarget(entry.target);
            const size_t actionCount = entry.actions.size();
            for (size_t k = 0; k < actionCount && entry.target != nullptr && !entry.paused; ++k) {
                // Held for the step: the action's code may drop every other reference to it.
                const RefPtr<Action> action = entry.actions[k];
                if (!action) {
                    continue;
                }
                if (!action->isRunning()) {
                    takeAction(entry, k);  // stopped directly, behind the manager's back
                    continue;
                }
                action->step(dt);
                if (entry.actions[k] == action && action->isDone()) {
                    takeAction(entry, k);
                }
            }
        }
        if (it == last) {
            break;
        }
    }
    updating_ = false;
    if (untidy_) {
        tidyAll();
    }
}

}  // namespace petal
