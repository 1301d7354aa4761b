// Phase2's five option lists: each built as a scroll view of its items flying in, one at a time.
#include <iterator>
#include <string>

#include "design/Phase2.h"
#include "design/Phase2Tables.h"
#include "helpers/ZukBeganMenu2.h"
#include "helpers/ZukSound.h"
#include "petal/actions_interval.h"
#include "petal/menu_item.h"
#include "petal/scroll_view.h"

// Builds the option list of one tab from its row in kPhase2Lists and keeps the view, items and
// menus in lists_ for later lookup. Building starts by removing whatever lists are up, so only the
// newest is shown. The create functions just pair a tab with the handler its items call. Each
// item's tag is both its slot in lists_ and the number the handler reads back.
static_assert(std::size(kPhase2Lists) == Phase2::kTabs, "a list a tab");
// Items use slots 1 and up, leaving slot 0 unused, so a list of 41 items needs at least 42 slots.
static_assert(
    [] {
        for (const Phase2ListLayout& list : kPhase2Lists) {
            if (list.items >= Phase2::kListSlots) {
                return false;
            }
        }
        return true;
    }(),
    "every item has a slot");

void Phase2::remove_all_scrollview() {
    for (ShownList& shown : lists_) {
        if (shown.view != nullptr) {
            removeChild(shown.view, true);
        }
        // Forgets the removed nodes, so that list() doesn't hand out a view that is gone.
        shown = ShownList{};
    }
}

void Phase2::buildList(int tab, void (Phase2::*action)(petal::Ref*)) {
    // `tab` counts from 1 and has to be within 1..kTabs, as it indexes the table directly.
    const Phase2ListLayout& listLayout = kPhase2Lists[tab - 1];
    const ZukWindow& w = window();
    remove_all_scrollview();
    ShownList& shown = lists_[static_cast<size_t>(tab - 1)];
    shown.view =
        petal::ScrollView::create({kPhase2ListView.width * w.sx, kPhase2ListView.height * w.sy});
    shown.view->setContentSize({kPhase2ListView.width * w.sx, listLayout.contentHeight * w.sy});
    shown.view->setPosition({listLayout.x * w.sx, kPhase2ListY * w.sy});
    shown.view->setDirection(petal::ScrollDirection::Vertical);
    addChild(shown.view, 0);
    if (listLayout.voice != nullptr) {
        ZukSound::playEffect(listLayout.voice);
    }
    for (int i = 1; i <= listLayout.items; ++i) {
        const std::string picture = ZukNumberedFile(listLayout.picture, i);
        petal::MenuItemImage* item =
            petal::MenuItemImage::create(picture, picture, petal::menuHandler(this, action));
        item->setScale(listLayout.itemScale * w.s);
        item->setTag(i);
        const float offset = listLayout.step * static_cast<float>(i - 1);
        // Every item gets a menu of its own, which carries the fly-in and leaves the item's own
        // actions free for the bounce.
        ZukBeganMenu2* menu =
            ZukBeganMenu2::btnAdd(shown.view->container(), listLayout.itemX * w.sx,
                                  (listLayout.startY + offset) * w.sy, {item});
        // Start and end share the same offset, so the items travel equally far and keep their
        // spacing: colour item 3 goes from -2000 + 200 = -1800 to 60 + 200 = 260, before scaling
        // by sy.
        menu->runAction(
            petal::MoveTo::create(kPhase2ListFlyInSeconds,
                                  {listLayout.itemX * w.sx, (kPhase2ListFinalY + offset) * w.sy}));
        shown.items[static_cast<size_t>(i)] = item;
        shown.menus[static_cast<size_t>(i)] = menu;
    }
}

void Phase2::create_nail_color_scroll() {
    buildList(kColors, &Phase2::set_nail_color);
}
void Phase2::create_nail_up_color_scroll() {
    buildList(kUpColors, &Phase2::set_nail_up_color);
}
void Phase2::create_nail_pattern_scroll() {
    buildList(kPatterns, &Phase2::set_nail_pattern);
}
void Phase2::create_nail_up_pattern_scroll() {
    buildList(kUpPatterns, &Phase2::set_nail_up_pattern);
}
void Phase2::create_nail_diamond_scroll() {
    buildList(kDiamonds, &Phase2::set_nail_diamond);
}

// Null for a tab out of range and for one whose list is not up.
petal::ScrollView* Phase2::list(int tab) const {
    return tab >= 1 && tab <= kTabs ? lists_[static_cast<size_t>(tab - 1)].view : nullptr;
}

petal::MenuItemImage* Phase2::listItem(int tab, int tag) const {
    if (tab < 1 || tab > kTabs || tag < 1 || tag >= kListSlots) {
        return nullptr;
    }
    return lists_[static_cast<size_t>(tab - 1)].items[static_cast<size_t>(tag)];
}
