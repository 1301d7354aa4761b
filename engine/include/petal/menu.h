// petal/menu.h - a layer of menu items that takes taps on them.
//
// A menu is a window-sized layer placed by its lower-left corner (by default the window's centre,
// so items at (0, 0) sit in the middle); items are positioned relative to it. It registers as a
// single-touch delegate at TouchDispatcher::kMenuPriority that swallows what it takes, so it is
// asked before every other delegate and before touch-set layers.
//
// A touch is taken only when the menu is visible and enabled, all its ancestors are visible and
// an enabled, visible item lies under the touch (the touch converted into the item's space falls
// in its content rectangle; an item scaled to 0 is never hit). Items are tried from the top of
// the drawing order down. While the finger moves, the item under it is selected (leaving it
// unselects it, coming back reselects it); when the finger lifts, the item under it, if any, is
// unselected and activated. A cancelled touch fires nothing. One touch at a time.
//
// A pass test, when set, is asked first about each new touch: a touch it passes is not taken, and
// goes on to the delegates asked after the menu as if no item lay under it (a menu hidden under a
// panel leaves a control of the panel its touches this way).
#pragma once

#include <functional>
#include <vector>

#include "petal/layer.h"
#include "petal/ref_ptr.h"

namespace petal {

class MenuItem;

class Menu : public Layer {
  public:
    /// An empty menu, autoreleased.
    static Menu* create();
    /// A menu holding `items` in order; null entries are skipped (logged).
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    /// A menu holding one item.
    static Menu* createWithItem(MenuItem* item);

    bool init() override;

    /// A disabled menu takes no touches.
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    /// True while a touch is being tracked.
    bool isTracking() const { return tracking_; }
    /// The item under the tracked finger, or null.
    MenuItem* selectedItem() const { return selectedItem_.get(); }

    /// Lays the items out in a row centred on the menu's origin, `padding` units apart (using
    /// each item's width times its x scale).
    void alignItemsHorizontally(float padding);
    /// Lays the items out in a column centred on the origin, first item on top.
    void alignItemsVertically(float padding);

    /// The enabled, visible item under `worldPoint` (design units), topmost first, or null.
    MenuItem* itemAt(Vec2 worldPoint) const;

    /// Answers true for a touch landing at `worldPoint` (design units) that the menu must leave.
    using PassTest = std::function<bool(Vec2 worldPoint)>;
    /// Installs `test` (empty: none, every touch on an item is taken).
    void setPassTest(PassTest test) { passTest_ = std::move(test); }

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void onExit() override;

    /// Use the create functions; public so that createNode can allocate the class.
    Menu();

  protected:
    ~Menu() override;
    /// For menus with their own touch rules: the tracking state and the selected item (kept).
    void setTracking(bool tracking) { tracking_ = tracking; }
    void setSelectedItem(MenuItem* item);

  private:
    std::vector<MenuItem*> items() const;
    void follow(Touch* touch);
    void stopTracking();

    RefPtr<MenuItem> selectedItem_;
    PassTest passTest_;
    bool enabled_ = true;
    bool tracking_ = false;
};

}  // namespace petal
