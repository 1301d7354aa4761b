/*
 * Makes sprites from picture files, changes their position, scale and picture, and tells whether a
 * sprite shows a real picture. The calls that make or change a sprite test their pointers with
 * present, which logs the name of the call, and then return without effect on a null. hasPicture
 * takes a null sprite quietly and answers false.
 */
#include "helpers/ZukImage.h"

#include "petal/log.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"

namespace {

constexpr const char* kTag = "ZukImage";

bool present(const void* object, const char* call) {
    if (object == nullptr) {
        petal::logWarning(kTag, "%s: nothing given", call);
        return false;
    }
    return true;
}

}  // namespace

petal::Sprite* ZukImage::imageAdd(petal::Node* parent, const char* file, float x, float y) {
    if (!present(parent, "imageAdd") || !present(file, "imageAdd")) {
        return nullptr;
    }
    petal::Sprite* sprite = petal::Sprite::createWithFile(file);
    if (sprite != nullptr) {
        sprite->setPosition({x, y});
        parent->addChild(sprite);
    }
    return sprite;
}

petal::Sprite* ZukImage::imageAdd(const char* file) {
    return present(file, "imageAdd") ? petal::Sprite::createWithFile(file) : nullptr;
}

void ZukImage::applyPosition(petal::Sprite* sprite, float x, float y) {
    if (present(sprite, "applyPosition")) {
        sprite->setPosition({x, y});
    }
}

void ZukImage::applyScaleX(petal::Sprite* sprite, float scale) {
    if (present(sprite, "applyScaleX")) {
        sprite->setScaleX(scale);
    }
}

void ZukImage::applyScaleY(petal::Sprite* sprite, float scale) {
    if (present(sprite, "applyScaleY")) {
        sprite->setScaleY(scale);
    }
}

void ZukImage::changeImage(petal::Sprite* sprite, const char* file) {
    if (!present(sprite, "changeImage") || !present(file, "changeImage")) {
        return;
    }
    petal::Texture* texture = petal::TextureCache::shared().load(file);
    sprite->setTexture(texture);
    // The rectangle is set to the whole of the new picture, since one kept from a picture of 100 x
    // 100 would not fit one of 60 x 80.
    sprite->setTextureRect({{0.0f, 0.0f}, texture->contentSize()});
}

bool ZukImage::hasPicture(const petal::Sprite* sprite) {
    const petal::Texture* texture = sprite != nullptr ? sprite->texture() : nullptr;
    return texture != nullptr && !texture->isEmpty() && !texture->failedToDecode() &&
           !petal::TextureCache::shared().isStandIn(texture);
}
