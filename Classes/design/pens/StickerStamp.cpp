/*
 * Draws a numbered picture into the main canvas through a short-lived sprite, and predicts its box
 * from the cached texture without making a sprite. Both use sticker_ for the file name, so the
 * number must not change between reach() and the tap it describes.
 */
#include "design/pens/StickerStamp.h"

#include <string>

#include "design/pens/CanvasPass.h"
#include "helpers/ZukLayout.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"

namespace {

constexpr const char* kStickerPicture = "Stickers (%d).png";

}  // namespace

void StickerStamp::setSticker(int sticker) {
    if (sticker >= 1 && sticker <= kStickers) {
        sticker_ = sticker;
    }
}

Stamped StickerStamp::stampPoint(StrokeKit& kit, petal::Vec2 at) {
    petal::Sprite* sticker =
        petal::Sprite::createWithFile(ZukNumberedFile(kStickerPicture, sticker_));
    Stamped stamped;
    {
        // The block ends the pass before the sprite leaves its layer below.
        CanvasPass main(kit.mainCanvas);
        sticker->setPosition(at);
        sticker->setScale(kit.s);
        if (kit.layer != nullptr) {
            kit.layer->addChild(sticker);
        }
        main.draw(sticker);
        sticker->setVisible(false);
        stamped.main = main.stamps();
    }
    sticker->removeFromParent();
    return stamped;
}

// The picture the next tap stamps, at scale s and centred: the cache holds it once loaded.
StrokeReach StickerStamp::reach(const StrokeKit& kit, petal::Vec2, petal::Vec2 current) const {
    const petal::Texture* picture =
        petal::TextureCache::shared().load(ZukNumberedFile(kStickerPicture, sticker_));
    const petal::Size size = picture->contentSize();
    // The box is centred on the tap: a 100 x 60 picture at scale 0.5, tapped at (200, 100), gives
    // origin (175, 85) and size 50 x 30.
    const float w = size.width * kit.s;
    const float h = size.height * kit.s;
    return {{}, {{current.x - w / 2.0f, current.y - h / 2.0f}, {w, h}}};
}
