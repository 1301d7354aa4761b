// ZukButtonImage.h - one-line calls on image buttons (engine menu items with two pictures).
//
// Buttons made here belong to no menu yet: put each in a menu of its own with ZukButton::btnAdd
// in the same frame, or it is released when the frame ends. A null item or file is refused with
// a Warning under "ZukButtonImage".
#pragma once

#include "petal/menu_item.h"

class ZukButtonImage {
  public:
    /// A new button showing `normal`, and `selected` while pressed (bare asset names), that
    /// calls `(target->*handler)(sender)` when tapped; autoreleased. Null for a null name.
    template <class T>
    static petal::MenuItemImage* imageAdd(const char* normal, const char* selected, T* target,
                                          void (T::*handler)(petal::Ref*)) {
        return imageAddWithHandler(normal, selected, petal::menuHandler(target, handler));
    }
    /// The same with any handler.
    static petal::MenuItemImage* imageAddWithHandler(const char* normal, const char* selected,
                                                     petal::MenuHandler handler);
    /// Sets the button's uniform scale.
    static void applyScale(petal::MenuItem* item, float scale);
    /// Shows picture `file` as the button's normal (unpressed) image; the pressed image stays.
    /// On a pressed button the new picture shows once the finger lifts.
    static void changeNormalImage(petal::MenuItemSprite* item, const char* file);
};
