/*
 * Sends back and menu key presses to the registered delegates in the order they were added.
 * Handlers may change the list during a dispatch, because the loop walks a copy: a delegate added
 * then waits for the next key. A key sent from inside a handler is refused, as it would overwrite
 * the copy being walked.
 */
#include "petal/keypad_dispatcher.h"

#include <algorithm>

#include "petal/log.h"
#include "petal/ref.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.keypad";

}  // namespace

KeypadDispatcher& KeypadDispatcher::shared() {
    // Allocated and not deleted, so it remains usable by destructors that run at program exit.
    static KeypadDispatcher* const dispatcher = new KeypadDispatcher();
    return *dispatcher;
}

bool KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (delegate == nullptr) {
        logWarning(kTag, "addDelegate: refused a null delegate");
        return false;
    }
    if (hasDelegate(delegate)) {
        logWarning(kTag, "addDelegate: the delegate is registered already");
        return false;
    }
    Entry entry;
    entry.delegate = delegate;
    // Delegates that are also a Ref are held by reference. For others the cast gives null, and
    // their owner must remove them before destroying them.
    entry.keepAlive.reset(dynamic_cast<Ref*>(delegate));
    delegates_.push_back(std::move(entry));
    return true;
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    const auto at = std::find_if(delegates_.begin(), delegates_.end(),
                                 [delegate](const Entry& e) { return e.delegate == delegate; });
    if (at == delegates_.end()) {
        return;
    }
    // Drop the reference after the list is consistent: it may destroy the delegate.
    const Entry removed = std::move(*at);
    delegates_.erase(at);
}

void KeypadDispatcher::removeAllDelegates() {
    // The references go when `removed` leaves scope, after the list is empty, so a destructor may
    // safely call back in.
    const std::vector<Entry> removed = std::move(delegates_);
    delegates_.clear();
}

bool KeypadDispatcher::hasDelegate(const KeypadDelegate* delegate) const {
    return std::any_of(delegates_.begin(), delegates_.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate; });
}

void KeypadDispatcher::dispatchKeyBack() {
    dispatch(&KeypadDelegate::keyBackClicked);
}

void KeypadDispatcher::dispatchKeyMenu() {
    dispatch(&KeypadDelegate::keyMenuClicked);
}

void KeypadDispatcher::dispatch(void (KeypadDelegate::*key)()) {
    if (dispatching_) {
        logWarning(kTag, "dispatch: refused a key from inside a key handler");
        return;
    }
    dispatching_ = true;
    snapshot_ = delegates_;
    for (const Entry& entry : snapshot_) {
        // A delegate without a reference may be gone once an earlier handler removed it, so its
        // address is looked up again before use. A referenced one still gets this key even if it
        // was just removed.
        if (entry.keepAlive || hasDelegate(entry.delegate)) {
            (entry.delegate->*key)();
        }
    }
    dispatching_ = false;
    // Release after the flag is down: the last reference may destroy a delegate.
    snapshot_.clear();
}

}  // namespace petal
