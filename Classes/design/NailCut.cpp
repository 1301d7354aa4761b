/*
 * Cuts by drawing twice into a render texture of the mask's size: the mask first, to lay down its
 * alpha, then the picture, scaled by that alpha. Both sprites are borrowed for this, so their
 * positions are saved, shifted into the small target's coordinates and restored before returning.
 * Each way out yields a sprite, never null, so callers can place the result without a test.
 */
#include "design/NailCut.h"

#include "helpers/ZukImage.h"

#include "petal/blend_func.h"
#include "petal/log.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"

namespace {

constexpr const char* kTag = "NailCut";

// A lost picture's checkerboard is no nail to cut.
bool hasPicture(const petal::Sprite* sprite) {
    // The sprite must not be null, as its size is read first. A side below 1 is refused because
    // the cast to int would ask for a render texture of zero width or height.
    const petal::Size size = sprite->contentSize();
    return ZukImage::hasPicture(sprite) && size.width >= 1.0f && size.height >= 1.0f;
}

petal::Sprite* emptyCutAt(petal::Vec2 place) {
    petal::Sprite* cut = petal::Sprite::create();
    cut->setPosition(place);
    return cut;
}

}  // namespace

petal::Sprite* maskedSpriteWithSprite(petal::Sprite* texture, petal::Sprite* mask, float dx,
                                      float dy) {
    if (texture == nullptr || mask == nullptr) {
        petal::logWarning(kTag, "a texture and a mask are needed");
        return emptyCutAt(mask != nullptr ? mask->position() : petal::Vec2{});
    }
    // Saved before anything moves; the places are put back on the path where no render texture
    // could be made as well.
    const petal::Vec2 texturePlace = texture->position();
    const petal::Vec2 maskPlace = mask->position();
    petal::Renderer* renderer = petal::Renderer::current();
    if (renderer == nullptr || !hasPicture(texture) || !hasPicture(mask)) {
        petal::logWarning(kTag, "nothing to cut: %s",
                          renderer == nullptr ? "no renderer"
                          : !hasPicture(mask) ? "the mask is empty"
                                              : "the picture is empty");
        return emptyCutAt(maskPlace);
    }

    const petal::Size textureSize = texture->contentSize();
    const petal::Size maskSize = mask->contentSize();
    // Reads the mask's place as a point of the picture, counted from its lower-left corner, and
    // brings that point to the target's centre. With a 768 x 1024 picture, a 100 x 100 mask at
    // (300, 400) and no offsets, the picture goes to (134, 162), so its left edge lies at -250 and
    // its column 300 lands on 50. The picture's own position plays no part.
    texture->setPosition({textureSize.width / 2.0f - maskPlace.x + maskSize.width / 2.0f - dx,
                          textureSize.height / 2.0f - maskPlace.y + maskSize.height / 2.0f + dy});
    mask->setPosition({maskSize.width / 2.0f, maskSize.height / 2.0f});

    petal::RenderTexture* target = petal::RenderTexture::create(static_cast<int>(maskSize.width),
                                                                static_cast<int>(maskSize.height));
    petal::Sprite* cut = nullptr;
    if (target != nullptr) {
        mask->setBlendFunc({petal::kBlendOne, petal::kBlendZero});
        mask->texture()->setFilter(petal::TextureFilter::Aliased);
        // The factor is the alpha the mask has just stored, so the mask must be drawn first. It
        // scales colour as well as alpha: opaque red under mask alpha 0.5 is stored as red 0.5,
        // alpha 0.5.
        texture->setBlendFunc({petal::kBlendDstAlpha, petal::kBlendZero});
        if (target->begin()) {
            mask->visit(*renderer, petal::Affine::identity());
            texture->visit(*renderer, petal::Affine::identity());
            target->end();
        }
        cut = petal::Sprite::createWithTexture(target->texture());
        // A render texture holds its rows bottom up, so without the flip the nail would stand on
        // its head.
        cut->setFlipY(true);
        cut->setOpacity(255);
    }

    texture->setPosition(texturePlace);
    mask->setPosition(maskPlace);
    if (cut == nullptr) {
        return emptyCutAt(maskPlace);  // the render texture logged why
    }
    cut->setPosition(maskPlace);
    return cut;
}
