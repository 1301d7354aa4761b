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
            node->setScale(window.s * scale.x);
            break;
    }
}

petal::Node* ZukPlaceNode(petal::Node* parent, petal::Node* node, const ZukSpriteSpec& spec,
                          const ZukWindow& window) {
    if (parent == nullptr || node == nullptr) {
        petal::logWarning(kTag, "ZukPlaceNode: a parent and a node are needed");
        return nullptr;
    }
    node->setPosition(spec.position);
    ZukApplyScale(node, spec.scale, window);
    node->setTag(spec.tag);
    parent->addChild(node, spec.z);
    return node;
}

petal::Sprite* ZukPlaceSprite(petal::Node* parent, const ZukSpriteSpec& spec,
                              const ZukWindow& window) {
    petal::Sprite* sprite = ZukImage::imageAdd(spec.file);  // refuses a null file
    return ZukPlaceNode(parent, sprite, spec, window) != nullptr ? sprite : nullptr;
}

petal::MenuItemImage* ZukMakeButton(const ZukButtonSpec& spec, petal::MenuHandler handler,
                                    const ZukWindow& window) {
    const char* selected = spec.selected != nullptr ? spec.selected : spec.normal;
    petal::MenuItemImage* item =
        ZukButtonImage::imageAddWithHandler(spec.normal, selected, std::move(handler));
    if (item == nullptr) {
        return nullptr;  // logged by ZukButtonImage
    }
    ZukApplyScale(item, spec.scale, window);
    item->setTag(spec.tag);
    return item;
}

ZukPlacedButton ZukPlaceButton(petal::Node* parent, const ZukButtonSpec& spec,
                               petal::MenuHandler handler, const ZukWindow& window) {
    if (parent == nullptr) {
        petal::logWarning(kTag, "ZukPlaceButton: no parent");
        return {};
    }
    petal::MenuItemImage* item = ZukMakeButton(spec, std::move(handler), window);
    petal::Menu* menu = ZukButton::btnAdd(item, parent, spec.position.x, spec.position.y);
    if (menu != nullptr && spec.z != 0) {
        parent->reorderChild(menu, spec.z);
    }
    return {item, menu};
}
