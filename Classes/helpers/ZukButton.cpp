/*
 * Wraps one menu item in a new menu, which takes the position and is added to the parent; a
 * refused or failed call returns null and leaves the parent unchanged.
 */
#include "helpers/ZukButton.h"

#include "petal/log.h"
#include "petal/menu.h"
#include "petal/menu_item.h"

petal::Menu* ZukButton::btnAddOne(petal::MenuItem* item, petal::Node* parent, float x, float y) {
    if (item == nullptr || parent == nullptr) {
        petal::logWarning("ZukButton", "btnAdd: a button and a parent are needed");
        return nullptr;
    }
    petal::Menu* menu = petal::Menu::createWithItem(item);
    if (menu == nullptr) {
        return nullptr;
    }
    menu->setPosition({x, y});
    parent->addChild(menu);
    return menu;
}
