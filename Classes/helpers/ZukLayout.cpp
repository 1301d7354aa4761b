/*
 * Turns layout entries into engine nodes with their scale, tag and place. A sprite goes through
 * ZukPlaceNode, which sets everything on the node before adding it to the parent. A button is
 * split in two: scale and tag go to the item in ZukMakeButton, position and z-order to the menu
 * that ZukPlaceButton gets from ZukButton::btnAdd. Both paths scale through ZukApplyScale.
 */
#include "helpers/ZukLayout.h"

#include <cstdio>

#include "helpers/ZukButton.h"
#include "helpers/ZukButtonImage.h"
#include "helpers/ZukImage.h"
#include "petal/log.h"
#include "petal/menu.h"
#include "petal/sprite.h"

namespace {
constexpr const char* kTag = "ZukLayout";
}

std::string ZukNumberedFile(const char* format, int n) {
    if (format == nullptr) {
        petal::logWarning(kTag, "ZukNumberedFile: no file pattern");
        return {};
    }
    char file[128];
    // The format may take no argument other than the one int. A result longer than 127 characters
    // is cut to fit the buffer with its terminator.
    std::snprintf(file, sizeof file, format, n);
    return file;
}

void ZukApplyScale(petal::Node* node, ZukScale scale, const ZukWindow& window) {
    if (node == nullptr) {
        petal::logWarning(kTag, "ZukApplyScale: no node");
        return;
    }
    switch (scale.kind) {
        case ZukScaleKind::Keep:
            break;
        case ZukScaleKind::Stretch:
            node->setScaleX(window.sx * scale.x);
            node->setScaleY(window.sy * scale.y);
            break;
        case ZukScaleKind::StretchY:
            node->setScaleY(window.sy * scale.y);
            break;
        case ZukScaleKind::Uniform:
            // Only scale.x is read here, and y is ignored: with s 1.5 and x 0.8 both axes get 1.2.
            node->setScale(window.s * scale.x);
            break;
    }
}

petal::Node* ZukPlaceNode(petal::Node* parent, petal::Node* node, const ZukSpriteSpec& layout,
                          const ZukWindow& window) {
    // Tested before the first setter, so a refused node keeps its old position, scale and tag.
    if (parent == nullptr || node == nullptr) {
        petal::logWarning(kTag, "ZukPlaceNode: a parent and a node are needed");
        return nullptr;
    }
    node->setPosition(layout.position);
    ZukApplyScale(node, layout.scale, window);
    node->setTag(layout.tag);
    parent->addChild(node, layout.z);
    return node;
}

petal::Sprite* ZukPlaceSprite(petal::Node* parent, const ZukSpriteSpec& layout,
                              const ZukWindow& window) {
    petal::Sprite* sprite = ZukImage::imageAdd(layout.file);  // refuses a null file
    // With a null parent the sprite has been made but joins nothing; it is autoreleased, so null
    // can be returned without freeing it.
    return ZukPlaceNode(parent, sprite, layout, window) != nullptr ? sprite : nullptr;
}

petal::MenuItemImage* ZukMakeButton(const ZukButtonSpec& layout, petal::MenuHandler handler,
                                    const ZukWindow& window) {
    // Only null falls back to the normal picture; an empty name is passed on as it is.
    const char* selected = layout.selected != nullptr ? layout.selected : layout.normal;
    petal::MenuItemImage* item =
        ZukButtonImage::imageAddWithHandler(layout.normal, selected, std::move(handler));
    if (item == nullptr) {
        return nullptr;  // logged by ZukButtonImage
    }
    ZukApplyScale(item, layout.scale, window);
    item->setTag(layout.tag);
    return item;
}

ZukPlacedButton ZukPlaceButton(petal::Node* parent, const ZukButtonSpec& layout,
                               petal::MenuHandler handler, const ZukWindow& window) {
    if (parent == nullptr) {
        petal::logWarning(kTag, "ZukPlaceButton: no parent");
        return {};
    }
    petal::MenuItemImage* item = ZukMakeButton(layout, std::move(handler), window);
    petal::Menu* menu = ZukButton::btnAdd(item, parent, layout.position.x, layout.position.y);
    // btnAdd takes no z-order, so the menu is moved to its own afterwards; for 0 it keeps the one
    // btnAdd gave it.
    if (menu != nullptr && layout.z != 0) {
        parent->reorderChild(menu, layout.z);
    }
    return {item, menu};
}
