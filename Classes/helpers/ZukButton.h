// ZukButton.h - a button placed on a screen: one menu item in a menu of its own.
//
// The menu carries the position; the item sits at the menu's origin. A null item or parent is
// refused with a Warning under "ZukButton".
#pragma once

namespace petal {
class Menu;
class MenuItem;
class Node;
}  // namespace petal

class ZukButton {
  public:
    /// A new menu holding only `item`, placed at (x, y) in design units and added to `parent`
    /// with the default z-order; returns it (owned by `parent`), or null when refused. Further
    /// arguments, if any (more items), are ignored.
    template <class... Ignored>
    static petal::Menu* btnAdd(petal::MenuItem* item, petal::Node* parent, float x, float y,
                               Ignored&&... /*ignored*/) {
        return btnAddOne(item, parent, x, y);
    }

  private:
    static petal::Menu* btnAddOne(petal::MenuItem* item, petal::Node* parent, float x, float y);
};
