// petal/touch_dispatcher.h - hands touch events to single-touch delegates and touch-set delegates.
//
// Two kinds of receivers:
// - single-touch delegates (menus, scroll views, layers in one-by-one mode) are asked about each
//   new touch alone; one that answers true to touchBegan has claimed it and gets its moved,
//   ended and cancelled events. A delegate registered as swallowing takes a touch it claimed
//   away from every receiver asked after it.
// - touch-set delegates (layers in all-at-once mode) get every event's touches that no
//   swallowing delegate took, as one set, whether or not they saw the touch begin.
// Single-touch delegates are asked first, then touch-set delegates. Within each kind, lower
// priority values are asked first; among equal priorities the delegate registered last is asked
// first, so a pop-up added over a screen sees touches before the screen beneath it.
//
// Delegates that are also Ref objects are retained while registered. Registering or removing
// delegates from inside a handler is safe: a removed delegate is not called again, even for the
// rest of the event being dispatched; a delegate added during an event first hears the next one.
// A touch whose id lands again before it ended is cancelled first. Moves and ends of ids that are
// not down are ignored.
//
// The director feeds this from its input queue; tests may call dispatch() directly. Not
// thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "petal/ref_ptr.h"
#include "petal/touch.h"

namespace petal {

/// A receiver of one touch at a time.
class SingleTouchDelegate {
  public:
    virtual ~SingleTouchDelegate() = default;
    /// Return true to claim the touch (and so receive its later events).
    virtual bool touchBegan(Touch* touch) = 0;
    virtual void touchMoved(Touch* /*touch*/) {}
    virtual void touchEnded(Touch* /*touch*/) {}
    virtual void touchCancelled(Touch* /*touch*/) {}
};

/// A receiver of all of an event's touches at once.
class TouchSetDelegate {
  public:
    virtual ~TouchSetDelegate() = default;
    virtual void touchesBegan(const TouchSet& /*touches*/) {}
    virtual void touchesMoved(const TouchSet& /*touches*/) {}
    virtual void touchesEnded(const TouchSet& /*touches*/) {}
    virtual void touchesCancelled(const TouchSet& /*touches*/) {}
};

/// One finger of a raw event: its id and where it is, in design units and in view pixels.
struct TouchSample {
    int id = 0;
    Vec2 location;
    Vec2 locationInView;
};

class TouchDispatcher {
  public:
    /// Priority of menus: asked before every other delegate the engine registers.
    static constexpr int kMenuPriority = -128;

    /// The one dispatcher of the process (never destroyed).
    static TouchDispatcher& shared();

    /// Registers a single-touch delegate. False (logged) when null or already registered.
    bool addSingleTouchDelegate(SingleTouchDelegate* delegate, int priority, bool swallows);
    /// Registers a touch-set delegate. False (logged) when null or already registered.
    bool addTouchSetDelegate(TouchSetDelegate* delegate, int priority);
    /// Unregisters; the claims of a single-touch delegate are dropped without a cancel call.
    /// Unknown delegates are ignored.
    void removeSingleTouchDelegate(SingleTouchDelegate* delegate);
    void removeTouchSetDelegate(TouchSetDelegate* delegate);
    /// Unregisters every delegate (no callbacks).
    void removeAllDelegates();
    bool hasSingleTouchDelegate(const SingleTouchDelegate* delegate) const;
    bool hasTouchSetDelegate(const TouchSetDelegate* delegate) const;

    /// Delivers one event: `samples` all in `phase`. Refused (logged) when called from inside a
    /// handler.
    void dispatch(TouchPhase phase, std::span<const TouchSample> samples);
    /// Delivers a cancel for every touch that is down (to its claimers and the touch-set
    /// delegates) and forgets them.
    void cancelAllTouches();
    /// Forgets every touch and every delegate without calling anyone.
    void reset();

    /// Number of fingers down.
    size_t activeTouchCount() const { return active_.size(); }
    /// True while an event is being delivered.
    bool isDispatching() const { return dispatching_; }
    /// Events delivered so far (dispatch and cancelAllTouches calls that were not refused): what
    /// a handler may have changed since a count was taken.
    uint64_t eventsDelivered() const { return eventsDelivered_; }

  private:
    struct SingleEntry {
        SingleTouchDelegate* delegate = nullptr;
        RefPtr<Ref> keepAlive;
        int priority = 0;
        bool swallows = false;
        bool dead = false;
        std::vector<Touch*> claims;
    };
    struct SetEntry {
        TouchSetDelegate* delegate = nullptr;
        RefPtr<Ref> keepAlive;
        int priority = 0;
        bool dead = false;
    };

    TouchDispatcher() = default;
    template <class Entry, class Delegate>
    bool addTo(std::vector<Entry>& list, std::vector<Entry>& pending, Entry entry,
               Delegate* delegate, int priority, const char* call);
    void deliver(TouchPhase phase, const TouchSet& touches);
    void deliverToSingles(TouchPhase phase, Touch* touch);
    void forget(const TouchSet& touches);
    void applyPending();
    RefPtr<Touch>* findActive(int id);

    std::vector<SingleEntry> singles_;  // in asking order
    std::vector<SetEntry> sets_;        // in asking order
    std::vector<SingleEntry> pendingSingles_;
    std::vector<SetEntry> pendingSets_;
    std::vector<RefPtr<Touch>> active_;  // fingers down, in landing order
    TouchSet eventTouches_;              // scratch: the touches of the event being delivered
    TouchSet remaining_;                 // scratch: those no swallowing delegate took
    bool dispatching_ = false;
    uint64_t eventsDelivered_ = 0;
};

}  // namespace petal
