/*
 * Makes two-picture buttons and changes their scale or normal picture, testing pointers for null
 * before they are used; the typed imageAdd of the header passes its handler through here.
 */
#include "helpers/ZukButtonImage.h"

#include "petal/log.h"
#include "petal/sprite.h"

namespace {
constexpr const char* kTag = "ZukButtonImage";
}

petal::MenuItemImage* ZukButtonImage::imageAddWithHandler(const char* normal, const char* selected,
                                                          petal::MenuHandler handler) {
    if (normal == nullptr || selected == nullptr) {
        petal::logWarning(kTag, "imageAdd: both image names are needed");
        return nullptr;
    }
    return petal::MenuItemImage::create(normal, selected, std::move(handler));
}

void ZukButtonImage::applyScale(petal::MenuItem* item, float scale) {
    if (item == nullptr) {
        petal::logWarning(kTag, "applyScale: no button");
        return;
    }
    item->setScale(scale);
}

void ZukButtonImage::changeNormalImage(petal::MenuItemSprite* item, const char* file) {
    if (item == nullptr || file == nullptr) {
        petal::logWarning(kTag, "changeNormalImage: a button and an image name are needed");
        return;
    }
    // The new sprite is made before the old image is replaced, so when none can be made the button
    // keeps the image it has.
    if (petal::Sprite* image = petal::Sprite::createWithFile(file)) {
        item->setNormalImage(image);
    }
}
