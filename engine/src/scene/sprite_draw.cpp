// The sprite's drawing and file loading: the parts of Sprite that need the renderer and the
// texture cache.
#include "petal/log.h"
#include "petal/renderer.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"

namespace petal {

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
    Texture* texture = texture_.get();
    // Leaving here on an empty texture also keeps its size out of the divisions below.
    if (texture == nullptr || texture->isEmpty() || textureRect_.isEmpty()) {
        return;
    }
    const float texWide = static_cast<float>(texture->pixelsWide());
    const float texHigh = static_cast<float>(texture->pixelsHigh());
    // Pixels become fractions of the texture: x from 32 to 64 in a texture 128 wide gives 0.25 to
    // 0.5.
    float left = textureRect_.minX() / texWide;
    float right = textureRect_.maxX() / texWide;
    float top = textureRect_.minY() / texHigh;  // rect rows run down from the texture's top
    float bottom = textureRect_.maxY() / texHigh;
    if (flipX_) {
        std::swap(left, right);
    }
    if (flipY_) {
        std::swap(top, bottom);
    }
    // Premultiplied vertex colour: tint x opacity, alpha = opacity.
    const Color3B tint = color();
    const unsigned alpha = opacity();
    // Adding 127 rounds to nearest: tint 201 at opacity 128 gives 25728 / 255, about 100.9, stored
    // as 101 where plain division would give 100.
    const Color4B shade{static_cast<uint8_t>((tint.r * alpha + 127u) / 255u),
                        static_cast<uint8_t>((tint.g * alpha + 127u) / 255u),
                        static_cast<uint8_t>((tint.b * alpha + 127u) / 255u),
                        static_cast<uint8_t>(alpha)};
    const Size size = contentSize();
    // Corners run lower left, lower right, upper left, upper right. The node's y runs up while
    // texture rows run down, so the lower corners take `bottom`.
    const Quad quad{{
        {nodeToWorld.apply({0.0f, 0.0f}), left, bottom, shade},
        {nodeToWorld.apply({size.width, 0.0f}), right, bottom, shade},
        {nodeToWorld.apply({0.0f, size.height}), left, top, shade},
        {nodeToWorld.apply({size.width, size.height}), right, top, shade},
    }};
    renderer.drawSpriteQuad(texture, quad, blendFunc_);
}

bool Sprite::initWithFile(const std::string& name) {
    Texture* texture = TextureCache::shared().load(name);
    // A failed load shows as an empty texture, not as a null pointer.
    if (texture->isEmpty()) {
        logWarning("petal.sprite", "initWithFile: %s: no picture", name.c_str());
        // Drops any earlier picture, so the sprite does not go on showing it after a failed load.
        initWithTexture(nullptr, Rect{});
        return false;
    }
    return initWithTexture(texture, Rect{{0.0f, 0.0f}, texture->contentSize()});
}

}  // namespace petal
