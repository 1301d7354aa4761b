/*
 * Follows one touch from landing to lift and activates the item under it only if the touch stayed
 * a tap. touchBegan records the landing point and the item, touchMoved passes each new point to
 * noteTravel and follow, and touchEnded decides before stopTracking clears the state the decision
 * needs. Once lost, the tap is not regained until the next landing, so a finger that travels away
 * and comes back chooses nothing.
 */
#include "helpers/ZukBeganMenu2.h"

#include "petal/log.h"
#include "petal/menu_item.h"
#include "petal/ref_ptr.h"
#include "petal/touch.h"

namespace {

constexpr const char* kTag = "ZukBeganMenu2";
constexpr const char* kSource = "Classes/helpers/ZukBeganMenu2.cpp";

bool ancestorsVisible(const petal::Node* node) {
    // Starts at the parent, so the node's own visibility is left to the caller to test; a node
    // without a parent gives true.
    for (const petal::Node* p = node->parent(); p != nullptr; p = p->parent()) {
        if (!p->isVisible()) {
            return false;
        }
    }
    return true;
}

}  // namespace

ZukBeganMenu2* ZukBeganMenu2::create() {
    return petal::createNode<ZukBeganMenu2>();
}

ZukBeganMenu2* ZukBeganMenu2::createWithItems(const std::vector<petal::MenuItem*>& items) {
    ZukBeganMenu2* menu = create();
    if (menu == nullptr) {
        return nullptr;
    }
    for (petal::MenuItem* item : items) {
        if (item == nullptr) {
            petal::logWarning(kTag, "createWithItems: skipped a null item");
            continue;
        }
        menu->addChild(item);
    }
    return menu;
}

ZukBeganMenu2* ZukBeganMenu2::btnAdd(petal::Node* parent, float x, float y,
                                     const std::vector<petal::MenuItem*>& items) {
    if (parent == nullptr) {
        petal::logWarning(kTag, "btnAdd: no parent");
        return nullptr;
    }
    ZukBeganMenu2* menu = createWithItems(items);
    if (menu != nullptr) {
        menu->setPosition({x, y});
        parent->addChild(menu);
    }
    return menu;
}

bool ZukBeganMenu2::init() {
    if (!petal::Menu::init()) {
        return false;
    }
    setTouchPriority(0);
    setSwallowsTouches(false);
    return true;
}

bool ZukBeganMenu2::touchBegan(petal::Touch* touch) {
    // A touch that lands while another is tracked is refused, so began_ and the selected item
    // belong to one finger at a time.
    if (isTracking() || !isEnabled() || !isVisible() || !ancestorsVisible(this)) {
        return false;
    }
    petal::MenuItem* item = itemAt(touch->location());
    if (item == nullptr) {
        return false;
    }
    began_ = touch->location();
    stillATap_ = true;
    setTracking(true);
    setSelectedItem(item);
    item->selected();
    return true;
}

void ZukBeganMenu2::noteTravel(petal::Vec2 point) {
    // Measures the straight line from the landing point, not the length of the path: from (100,
    // 400) to (106, 405) is about 7.8, still a tap, while (106, 406) is about 8.5 and ends it.
    if (point.distance(began_) >= kTapTravel) {
        stillATap_ = false;
    }
}

void ZukBeganMenu2::follow(petal::Touch* touch) {
    petal::MenuItem* item = itemAt(touch->location());
    petal::MenuItem* old = selectedItem();
    // The highlight changes only when the finger crosses to another item or to none; off the items
    // the selection becomes null, and a lift there activates nothing.
    if (item == old) {
        return;
    }
    if (old != nullptr) {
        old->unselected();
    }
    setSelectedItem(item);
    if (item != nullptr) {
        item->selected();
    }
}

void ZukBeganMenu2::touchMoved(petal::Touch* touch) {
    if (!isTracking()) {
        petal::logAssert("[Menu ccTouchMoved] -- invalid state", kSource, "touchMoved", __LINE__);
        return;
    }
    noteTravel(touch->location());
    follow(touch);
}

void ZukBeganMenu2::touchEnded(petal::Touch* touch) {
    if (!isTracking()) {
        petal::logAssert("[Menu ccTouchEnded] -- invalid state", kSource, "touchEnded", __LINE__);
        return;
    }
    const petal::Vec2 ended = touch->location();
    // The lift may lie further out than the last move, so its point is measured too before the
    // decision.
    noteTravel(ended);
    // This reference keeps the item alive through stopTracking and through its own activate call,
    // whose handler may take it out of the menu.
    const petal::RefPtr<petal::MenuItem> item(selectedItem());
    const bool fires = stillATap_ && ended.y > kBandLowerY && ended.y < kBandUpperY;
    // Tracking ends before activate, so the handler finds the menu idle with nothing selected. It
    // also clears stillATap_, which is why fires is worked out first.
    stopTracking();
    // An item taken out of the menu while the finger was down does not fire.
    if (item && fires && item->parent() == this) {
        item->activate();
    }
}

void ZukBeganMenu2::touchCancelled(petal::Touch* /*touch*/) {
    if (!isTracking()) {
        petal::logAssert("[Menu ccTouchCancelled] -- invalid state", kSource, "touchCancelled",
                         __LINE__);
    }
    stopTracking();
}

void ZukBeganMenu2::stopTracking() {
    if (petal::MenuItem* item = selectedItem()) {
        item->unselected();
    }
    setSelectedItem(nullptr);
    setTracking(false);
    stillATap_ = false;
}
