// ZukPopup.h - pop-ups: layers a screen lays over itself, and how they open and close.
//
// A pop-up is created and added as a child of the screen that opens it, which keeps a pointer
// to it in a global of its own (`multi`, `miniGame`) so that its back key can remove it again.
// The pop-up closes itself from its own close button by moving far out of the window
// (Self::kClosedPosition); it then stays a child of its screen, unseen and never hit, until the
// screen removes it or is replaced. Its buttons are told apart by tag (ZukTagDispatch.h).
//
//     class LanguageSelection : public ZukPopup<LanguageSelection> { ... };
//     ZukOpenPopup<LanguageSelection>(this, kLanguagePopupZ, multi);   // the home screen
//     ZukRemovePopup(this, multi);                                     // its back key
#pragma once

#include "helpers/ZukScreen.h"

/// The base of a pop-up class `Self`, which defines `static constexpr petal::Vec2
/// kClosedPosition` (far out of the window).
template <class Self>
class ZukPopup : public ZukLayer {
  public:
    /// A new `Self`, autoreleased; null if it cannot be initialised.
    static Self* create() { return petal::createNode<Self>(); }

  protected:
    /// Closes the pop-up the game's way: moves it to Self::kClosedPosition, where it stays.
    void moveOutOfWindow() { setPosition(Self::kClosedPosition); }
    /// For the destructor: clears `keeper` if it still names this pop-up, so the pointer never
    /// outlives the layer it names.
    void forgetIn(Self*& keeper) const {
        if (keeper == this) {
            keeper = nullptr;
        }
    }
};

/// Creates a `Popup`, adds it to `screen` at `z` and keeps it in `keeper`; returns it, or null
/// (nothing added, `keeper` unchanged) when it cannot be initialised.
template <class Popup>
Popup* ZukOpenPopup(petal::Node* screen, int z, Popup*& keeper) {
    Popup* popup = Popup::create();
    if (popup != nullptr) {
        keeper = popup;
        screen->addChild(popup, z);
    }
    return popup;
}

/// Removes the pop-up `keeper` names from `screen`, with its actions and timers, and clears
/// `keeper`; nothing when `keeper` is null or names no child of `screen` (a pop-up of a screen
/// already gone).
template <class Popup>
void ZukRemovePopup(petal::Node* screen, Popup*& keeper) {
    if (keeper != nullptr && keeper->parent() == screen) {
        Popup* popup = keeper;
        keeper = nullptr;
        screen->removeChild(popup, true);
    }
}
