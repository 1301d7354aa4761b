/*
 * Turns raw touch samples into Touch objects and delivers them to two kinds of delegate. active_
 * holds a Touch for each id from Began until Ended or Cancelled. Each touch is offered first to
 * the single-touch delegates in priority order; those that none of them swallowed then go to the
 * set delegates as one group. While dispatching_ is set the delegate lists keep their layout:
 * additions wait in the pending lists and removals mark entries dead, until applyPending carries
 * out both. Events sent from inside a handler are refused.
 */
#include "petal/touch_dispatcher.h"

#include <algorithm>

#include "petal/log.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.touch";

// Lower priorities first; a newcomer goes before the entries of its own priority.
template <class Entry>
void insertByPriority(std::vector<Entry>& list, Entry entry) {
    // Finds the first entry whose priority is not below the new one: adding 0 to the priorities
    // -1, 0, 0, 5 inserts at index 1.
    const auto at = std::lower_bound(list.begin(), list.end(), entry.priority,
                                     [](const Entry& e, int p) { return e.priority < p; });
    list.insert(at, std::move(entry));
}

template <class Entry, class Delegate>
bool contains(const std::vector<Entry>& list, const Delegate* delegate) {
    return std::any_of(list.begin(), list.end(),
                       [delegate](const Entry& e) { return !e.dead && e.delegate == delegate; });
}

// Removes `delegate` from `list` (or marks it dead while dispatching). The entry's reference is
// dropped only after the list is consistent again, since dropping it may destroy the delegate.
template <class Entry, class Delegate>
void removeFrom(std::vector<Entry>& list, std::vector<Entry>& pending, const Delegate* delegate,
                bool dispatching) {
    // A delegate added and removed within the same dispatch is found here and does not join the
    // list at all.
    std::erase_if(pending, [delegate](const Entry& e) { return e.delegate == delegate; });
    const auto at = std::find_if(list.begin(), list.end(), [delegate](const Entry& e) {
        return !e.dead && e.delegate == delegate;
    });
    if (at == list.end()) {
        return;
    }
    if (dispatching) {
        // A delivery loop may be walking this list further up the stack, so the entry keeps its
        // place, and its reference if it has one, until applyPending.
        at->dead = true;
        return;
    }
    const Entry removed = std::move(*at);
    list.erase(at);
}

}  // namespace

TouchDispatcher& TouchDispatcher::shared() {
    static TouchDispatcher* const dispatcher = new TouchDispatcher();
    return *dispatcher;
}

// ---- Registration ----------------------------------------------------------------------------

bool TouchDispatcher::addSingleTouchDelegate(SingleTouchDelegate* delegate, int priority,
                                             bool swallows) {
    SingleEntry entry;
    entry.swallows = swallows;
    return addTo(singles_, pendingSingles_, std::move(entry), delegate, priority,
                 "addSingleTouchDelegate");
}

bool TouchDispatcher::addTouchSetDelegate(TouchSetDelegate* delegate, int priority) {
    return addTo(sets_, pendingSets_, SetEntry{}, delegate, priority, "addTouchSetDelegate");
}

template <class Entry, class Delegate>
bool TouchDispatcher::addTo(std::vector<Entry>& list, std::vector<Entry>& pending, Entry entry,
                            Delegate* delegate, int priority, const char* call) {
    if (delegate == nullptr) {
        logWarning(kTag, "%s: refused a null delegate", call);
        return false;
    }
    // Dead entries do not count, so a handler can remove a delegate and add it again in the same
    // dispatch: the old entry waits to be erased, the new one waits in `pending`.
    if (contains(list, delegate) || contains(pending, delegate)) {
        logWarning(kTag, "%s: the delegate is registered already", call);
        return false;
    }
    entry.delegate = delegate;
    // Null for a delegate that is not a Ref; its owner must then remove it before destroying it.
    entry.keepAlive.reset(dynamic_cast<Ref*>(delegate));
    entry.priority = priority;
    if (dispatching_) {
        pending.push_back(std::move(entry));
    } else {
        insertByPriority(list, std::move(entry));
    }
    return true;
}

void TouchDispatcher::removeSingleTouchDelegate(SingleTouchDelegate* delegate) {
    removeFrom(singles_, pendingSingles_, delegate, dispatching_);
}

void TouchDispatcher::removeTouchSetDelegate(TouchSetDelegate* delegate) {
    removeFrom(sets_, pendingSets_, delegate, dispatching_);
}

void TouchDispatcher::removeAllDelegates() {
    pendingSingles_.clear();
    pendingSets_.clear();
    if (dispatching_) {
        // Marked instead of erased for the same reason as in removeFrom: the delivery loops index
        // these lists.
        for (SingleEntry& e : singles_) {
            e.dead = true;
        }
        for (SetEntry& e : sets_) {
            e.dead = true;
        }
        return;
    }
    // Move out first: dropping the references may destroy delegates that call back in.
    const std::vector<SingleEntry> singles = std::move(singles_);
    const std::vector<SetEntry> sets = std::move(sets_);
    singles_.clear();
    sets_.clear();
}

bool TouchDispatcher::hasSingleTouchDelegate(const SingleTouchDelegate* delegate) const {
    return contains(singles_, delegate) || contains(pendingSingles_, delegate);
}

bool TouchDispatcher::hasTouchSetDelegate(const TouchSetDelegate* delegate) const {
    return contains(sets_, delegate) || contains(pendingSets_, delegate);
}

void TouchDispatcher::applyPending() {
    // Dead entries are moved here so that their references are dropped on return, once both lists
    // are complete again; dropping one may run a destructor that calls back in.
    std::vector<SingleEntry> deadSingles;
    std::vector<SetEntry> deadSets;
    for (auto it = singles_.begin(); it != singles_.end();) {
        if (it->dead) {
            deadSingles.push_back(std::move(*it));
            it = singles_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = sets_.begin(); it != sets_.end();) {
        if (it->dead) {
            deadSets.push_back(std::move(*it));
            it = sets_.erase(it);
        } else {
            ++it;
        }
    }
    // Inserted in the order they were added, each ahead of its equals, so A and then B with one
    // priority end up as B, A, just as they would outside a dispatch.
    for (SingleEntry& entry : pendingSingles_) {
        insertByPriority(singles_, std::move(entry));
    }
    for (SetEntry& entry : pendingSets_) {
        insertByPriority(sets_, std::move(entry));
    }
    pendingSingles_.clear();
    pendingSets_.clear();
}

// ---- Dispatch --------------------------------------------------------------------------------

RefPtr<Touch>* TouchDispatcher::findActive(int id) {
    // The result points into active_, so use it before anything is added to or erased from that
    // list.
    const auto at = std::find_if(active_.begin(), active_.end(),
                                 [id](const RefPtr<Touch>& t) { return t->id() == id; });
    return at == active_.end() ? nullptr : &*at;
}

void TouchDispatcher::dispatch(TouchPhase phase, std::span<const TouchSample> samples) {
    if (dispatching_) {
        logWarning(kTag, "dispatch: refused an event from inside a touch handler");
        return;
    }
    // Counted before the samples are examined, so an event whose touches are all unknown counts as
    // well.
    ++eventsDelivered_;
    dispatching_ = true;
    eventTouches_.clear();
    const auto seen = [this](int id) {
        return std::any_of(eventTouches_.begin(), eventTouches_.end(),
                           [id](const Touch* t) { return t->id() == id; });
    };
    if (phase == TouchPhase::Began) {
        // An id that begins while still in active_ never got its end. The old Touch is cancelled
        // and forgotten first, so that delegates close their claims on it before a new Touch takes
        // over the id.
        TouchSet stale;
        for (const TouchSample& sample : samples) {
            if (RefPtr<Touch>* old = findActive(sample.id)) {
                logWarning(kTag, "touch %d began again before it ended; cancelling it", sample.id);
                stale.push_back(old->get());
            }
        }
        if (!stale.empty()) {
            deliver(TouchPhase::Cancelled, stale);
            forget(stale);
        }
        for (const TouchSample& sample : samples) {
            // An id that occurs twice in one event is taken once, with its first sample; the other
            // phases do the same.
            if (!seen(sample.id)) {
                Touch* touch = Touch::create(sample.id, sample.location, sample.locationInView);
                // This reference keeps the touch alive between events, while eventTouches_ holds
                // plain pointers that depend on it.
                active_.emplace_back(touch);
                eventTouches_.push_back(touch);
            }
        }
    } else {
        for (const TouchSample& sample : samples) {
            RefPtr<Touch>* touch = findActive(sample.id);
            if (touch == nullptr) {
                logDebug(kTag, "touch %d is not down; event ignored", sample.id);
            } else if (!seen(sample.id)) {
                (*touch)->moveTo(sample.location, sample.locationInView);
                eventTouches_.push_back(touch->get());
            }
        }
    }
    if (!eventTouches_.empty()) {
        deliver(phase, eventTouches_);
        // Forgetting has to follow delivery, which still needs the claims to find the right
        // delegates and the Touch objects to pass to them.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            forget(eventTouches_);
        }
    }
    eventTouches_.clear();
    // The flag comes down before applyPending, so that a delegate destroyed there can unregister
    // at once instead of leaving a mark for a later dispatch.
    dispatching_ = false;
    applyPending();
}

void TouchDispatcher::cancelAllTouches() {
    if (dispatching_) {
        logWarning(kTag, "cancelAllTouches: refused from inside a touch handler");
        return;
    }
    // Counted even when no touch is down.
    ++eventsDelivered_;
    if (active_.empty()) {
        return;
    }
    dispatching_ = true;
    eventTouches_.clear();
    // The touches are listed separately because forget erases from active_ while it walks the list
    // it was given.
    for (const RefPtr<Touch>& touch : active_) {
        eventTouches_.push_back(touch.get());
    }
    deliver(TouchPhase::Cancelled, eventTouches_);
    forget(eventTouches_);
    eventTouches_.clear();
    dispatching_ = false;
    applyPending();
}

// Drops delegates and touches without sending Cancelled. Call cancelAllTouches first if the
// delegates have to learn that their touches ended.
void TouchDispatcher::reset() {
    if (dispatching_) {
        logWarning(kTag, "reset: refused from inside a touch handler");
        return;
    }
    removeAllDelegates();
    active_.clear();
    eventTouches_.clear();
    remaining_.clear();
}

void TouchDispatcher::deliver(TouchPhase phase, const TouchSet& touches) {
    // A working copy, since deliverToSingles erases swallowed touches from remaining_ while the
    // loop below walks `touches`.
    remaining_.assign(touches.begin(), touches.end());
    for (Touch* touch : touches) {
        deliverToSingles(phase, touch);
    }
    // Set delegates are not called with an empty group. If one of three touches was swallowed,
    // they get the other two.
    if (remaining_.empty()) {
        return;
    }
    // sets_ is not reordered while dispatching: additions wait, removals only mark entries.
    for (size_t i = 0; i < sets_.size(); ++i) {
        const SetEntry& entry = sets_[i];
        // Also skips a delegate that a handler removed earlier in this same delivery.
        if (entry.dead) {
            continue;
        }
        switch (phase) {
            case TouchPhase::Began:
                entry.delegate->touchesBegan(remaining_);
                break;
            case TouchPhase::Moved:
                entry.delegate->touchesMoved(remaining_);
                break;
            case TouchPhase::Ended:
                entry.delegate->touchesEnded(remaining_);
                break;
            case TouchPhase::Cancelled:
                entry.delegate->touchesCancelled(remaining_);
                break;
        }
    }
}

// On Began each delegate is asked in turn whether it wants the touch, and a yes is stored as a
// claim; the later phases reach just the delegates holding one. A claim without swallowing lets
// the search go on, so several delegates can follow the same touch.
void TouchDispatcher::deliverToSingles(TouchPhase phase, Touch* touch) {
    for (size_t i = 0; i < singles_.size(); ++i) {
        SingleEntry& entry = singles_[i];
        if (entry.dead) {
            continue;
        }
        if (phase == TouchPhase::Began) {
            if (!entry.delegate->touchBegan(touch)) {
                continue;
            }
            // touchBegan may have removed its own delegate, and a dead entry takes no claims.
            if (!entry.dead) {
                entry.claims.push_back(touch);
            }
        } else {
            const auto claim = std::find(entry.claims.begin(), entry.claims.end(), touch);
            if (claim == entry.claims.end()) {
                continue;
            }
            if (phase == TouchPhase::Moved) {
                entry.delegate->touchMoved(touch);
            } else {
                // Ended and Cancelled both close the claim, and this happens before the handler
                // runs.
                entry.claims.erase(claim);
                if (phase == TouchPhase::Ended) {
                    entry.delegate->touchEnded(touch);
                } else {
                    entry.delegate->touchCancelled(touch);
                }
            }
        }
        // Runs in the later phases too, so while the claiming delegate stays registered, set
        // delegates see neither the moves nor the end of a touch whose beginning it swallowed.
        if (entry.swallows) {
            std::erase(remaining_, touch);
            return;
        }
    }
}

void TouchDispatcher::forget(const TouchSet& touches) {
    for (Touch* touch : touches) {
        // Claims are matched by address, so one left behind could match a later Touch that is
        // allocated at the same place.
        for (SingleEntry& entry : singles_) {
            std::erase(entry.claims, touch);
        }
    }
    // The touches stay alive in `released` until every pointer to them is gone from the lists.
    std::vector<RefPtr<Touch>> released;
    for (Touch* touch : touches) {
        const auto at = std::find_if(active_.begin(), active_.end(),
                                     [touch](const RefPtr<Touch>& t) { return t.get() == touch; });
        // A touch listed twice in `touches` is found the first time and skipped the second.
        if (at != active_.end()) {
            released.push_back(std::move(*at));
            active_.erase(at);
        }
    }
}

}  // namespace petal
