#include "design/pens/StickerStamp.h"

#include <string>

#include "design/pens/CanvasPass.h"
#include "helpers/ZukLayout.h"
#include "petal/sprite.h"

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
