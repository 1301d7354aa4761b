// petal/keypad_dispatcher.h - delivers the device's back (and menu) key to the layers that want it.
//
// Layers register when they enter the running scene with the keypad enabled and unregister when
// they leave it, so a suspended scene hears nothing. A key goes to every delegate registered when
// it arrives, in registration order; one removed by an earlier handler of the same key is still
// called (a pop-up closed by the screen beneath hears the key that closed it), unless it is not a
// Ref object, since such a delegate may be gone. Delegates added by a handler first hear the next
// key. Ref delegates are retained while registered.
//
// Not thread-safe.
#pragma once

#include <cstddef>
#include <vector>

#include "petal/ref_ptr.h"

namespace petal {

class Ref;

/// A receiver of key presses.
class KeypadDelegate {
  public:
    virtual ~KeypadDelegate() = default;
    /// The back key was pressed and released.
    virtual void keyBackClicked() {}
    /// The menu key was pressed and released.
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
  public:
    /// The one dispatcher of the process (never destroyed).
    static KeypadDispatcher& shared();

    /// Appends `delegate`; false (logged) when null or registered already.
    bool addDelegate(KeypadDelegate* delegate);
    /// Unregisters `delegate`; unknown ones are ignored.
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool hasDelegate(const KeypadDelegate* delegate) const;
    size_t delegateCount() const { return delegates_.size(); }

    /// Calls keyBackClicked on every registered delegate. Refused (logged) from inside a handler.
    void dispatchKeyBack();
    /// Calls keyMenuClicked on every registered delegate.
    void dispatchKeyMenu();

  private:
    struct Entry {
        KeypadDelegate* delegate = nullptr;
        RefPtr<Ref> keepAlive;
    };

    KeypadDispatcher() = default;
    void dispatch(void (KeypadDelegate::*key)());

    std::vector<Entry> delegates_;
    std::vector<Entry> snapshot_;  // scratch: receivers of the key being delivered
    bool dispatching_ = false;
};

}  // namespace petal
