/*
 * Turns one touch at a time into the selection and activation of menu items. touchBegan() claims a
 * touch only when it lands on a visible, enabled item; while tracking_ is set, moves carry the
 * selection to the item under the finger, and lifting activates the item there. A cancel or
 * onExit() drops the selection without activating anything. selectedItem_ holds a reference, so
 * the item survives being taken out of the menu meanwhile.
 */
#include "petal/menu.h"

#include "petal/log.h"
#include "petal/menu_item.h"
#include "petal/view.h"

namespace petal {

Menu::Menu() = default;
Menu::~Menu() = default;

Menu* Menu::create() {
    return createNode<Menu>();
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (menu == nullptr) {
        return nullptr;
    }
    for (MenuItem* item : items) {
        if (item == nullptr) {
            logWarning("petal.menu", "createWithItems: skipped a null item");
            continue;
        }
        menu->addChild(item);
    }
    return menu;
}

Menu* Menu::createWithItem(MenuItem* item) {
    return createWithItems({item});
}

bool Menu::init() {
    if (!Layer::init()) {
        return false;
    }
    const Size window = View::shared().designSize();
    setPosition({window.width * 0.5f, window.height * 0.5f});
    setTouchMode(TouchMode::OneByOne);
    setTouchPriority(TouchDispatcher::kMenuPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

std::vector<MenuItem*> Menu::items() const {
    std::vector<MenuItem*> found;
    for (Node* child : children()) {
        if (auto* item = dynamic_cast<MenuItem*>(child)) {
            found.push_back(item);
        }
    }
    return found;
}

// Walks the children from last to first, so the later one wins where items overlap.
MenuItem* Menu::itemAt(Vec2 worldPoint) const {
    const std::vector<Node*>& list = children();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item != nullptr && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

// Starting at -padding cancels the one gap too many that the loop adds. Widths 100 and 50 with
// padding 10 give 160, so the row spans -80 to 80 with item centres at -30 and 55.
void Menu::alignItemsHorizontally(float padding) {
    const std::vector<MenuItem*> row = items();
    float width = row.empty() ? 0.0f : -padding;
    for (const MenuItem* item : row) {
        width += item->contentSize().width * item->scaleX() + padding;
    }
    float x = -width * 0.5f;
    for (MenuItem* item : row) {
        const float w = item->contentSize().width * item->scaleX();
        item->setPosition({x + w * 0.5f, 0.0f});
        x += w + padding;
    }
}

// Works downwards, so the first item is on top: heights 40 and 20 with padding 10 give centres at
// 15 and -25.
void Menu::alignItemsVertically(float padding) {
    const std::vector<MenuItem*> column = items();
    float height = column.empty() ? 0.0f : -padding;
    for (const MenuItem* item : column) {
        height += item->contentSize().height * item->scaleY() + padding;
    }
    float y = height * 0.5f;
    for (MenuItem* item : column) {
        const float h = item->contentSize().height * item->scaleY();
        item->setPosition({0.0f, y - h * 0.5f});
        y -= h + padding;
    }
}

bool Menu::touchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isVisible()) {
        return false;
    }
    // A menu can be visible itself and still sit under a hidden ancestor, in which case it must
    // not take touches.
    for (const Node* p = parent(); p != nullptr; p = p->parent()) {
        if (!p->isVisible()) {
            return false;
        }
    }
    // A true result means the touch is left for others, even if it lies on an item.
    if (passTest_ && passTest_(touch->location())) {
        return false;
    }
    MenuItem* item = itemAt(touch->location());
    if (item == nullptr) {
        return false;
    }
    tracking_ = true;
    selectedItem_.reset(item);
    item->selected();
    return true;
}

// Sliding off all items leaves the selection empty but tracking on, so sliding back onto an item
// selects it again.
void Menu::follow(Touch* touch) {
    MenuItem* item = itemAt(touch->location());
    if (item == selectedItem_.get()) {
        return;
    }
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    selectedItem_.reset(item);
    if (item != nullptr) {
        item->selected();
    }
}

void Menu::touchMoved(Touch* touch) {
    if (tracking_) {
        follow(touch);
    }
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_) {
        return;
    }
    follow(touch);
    // The state is cleared before activate(), so a handler that reaches back into the menu finds
    // no touch in progress. The local reference keeps the item alive through the calls below.
    const RefPtr<MenuItem> item = std::move(selectedItem_);
    selectedItem_.reset();
    tracking_ = false;
    if (item) {
        item->unselected();
        // An item taken out of the menu while the finger was down does not fire.
        if (item->parent() == this) {
            item->activate();
        }
    }
}

void Menu::touchCancelled(Touch* /*touch*/) {
    stopTracking();
}

// Swaps only the held reference; neither selected() nor unselected() is called on the items.
void Menu::setSelectedItem(MenuItem* item) {
    selectedItem_.reset(item);
}

void Menu::stopTracking() {
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    selectedItem_.reset();
    tracking_ = false;
}

void Menu::onExit() {
    // The dispatcher drops this menu's claims without a cancel; forget the touch here.
    stopTracking();
    Layer::onExit();
}

}  // namespace petal
