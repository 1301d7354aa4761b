// ZukBeganMenu2.h - a menu for buttons inside a sliding strip: it fires only for a tap.
//
// The option lists of the second design screen are vertical scroll views full of buttons. An
// ordinary menu swallows the touches it takes, so the strip could not be dragged from a button,
// and it fires on every lift over its item, so a drag would choose. This menu listens at touch
// priority 0 without swallowing (the scroll view and the screen beneath still see every touch)
// and fires its item only when:
//   - the finger never travelled 8 units or more from where it landed, in any direction (a
//     drag that scrolls the list, sideways or along it, chooses nothing); and
//   - the finger lifts strictly inside the band 290 < y < 925 where the lists lie, so a list
//     item scrolled out under the bottom bar or above the lists cannot be chosen.
// While the finger is down the item under it is shown selected, as in an ordinary menu. A touch
// that lands on no item is not taken. Handlers that get a touch they are not tracking (never
// sent by the dispatcher) write an assertion report and change nothing else.
#pragma once

#include <vector>

#include "petal/menu.h"

namespace petal {
class MenuItem;
class Node;
}  // namespace petal

class ZukBeganMenu2 : public petal::Menu {
  public:
    /// Travel from the landing point (design units) at which a touch stops being a tap.
    static constexpr float kTapTravel = 8.0f;
    /// The band a touch must lift inside (design units, exclusive).
    static constexpr float kBandLowerY = 290.0f;
    static constexpr float kBandUpperY = 925.0f;

    /// An empty menu, autoreleased.
    static ZukBeganMenu2* create();
    /// A menu holding `items` in order (null entries skipped, logged), autoreleased.
    static ZukBeganMenu2* createWithItems(const std::vector<petal::MenuItem*>& items);
    /// A menu of `items` placed at (x, y) and added to `parent` (null: refused, logged, null).
    static ZukBeganMenu2* btnAdd(petal::Node* parent, float x, float y,
                                 const std::vector<petal::MenuItem*>& items);

    bool init() override;
    bool touchBegan(petal::Touch* touch) override;
    void touchMoved(petal::Touch* touch) override;
    void touchEnded(petal::Touch* touch) override;
    void touchCancelled(petal::Touch* touch) override;

    /// True while the tracked touch is still a tap (it has not travelled kTapTravel).
    bool isStillATap() const { return stillATap_; }

    /// Use the create functions; public so that createNode can allocate the class.
    ZukBeganMenu2() = default;

  private:
    void follow(petal::Touch* touch);
    void noteTravel(petal::Vec2 point);
    void stopTracking();

    petal::Vec2 began_;
    bool stillATap_ = false;
};
