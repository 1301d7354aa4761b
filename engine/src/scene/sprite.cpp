/*
 * Pairs a texture with the rectangle of it that is shown. The rectangle also gives the node its
 * content size, so changes to it go through setTextureRect(). The factories make an empty sprite
 * and then fill in both; a SpriteFrame carries the same pair, which lets setDisplayFrame() swap
 * them together.
 */
#include "petal/sprite.h"

#include "petal/log.h"
#include "petal/texture.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.sprite";

Rect wholeRect(const Texture* texture) {
    if (texture == nullptr) {
        return {};
    }
    return {{0.0f, 0.0f}, texture->contentSize()};
}

}  // namespace

// ---- SpriteFrame -----------------------------------------------------------------------------

SpriteFrame::SpriteFrame(Texture* texture, Rect rect) : texture_(texture), rect_(rect) {}

SpriteFrame* SpriteFrame::create(Texture* texture, Rect rectInPixels) {
    if (texture == nullptr) {
        logWarning(kTag, "SpriteFrame::create: refused a null texture");
        return nullptr;
    }
    return autoreleased(new SpriteFrame(texture, rectInPixels));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture) {
    return create(texture, wholeRect(texture));
}

// ---- Sprite ----------------------------------------------------------------------------------

Sprite::Sprite() {
    setAnchorPoint({0.5f, 0.5f});
}

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    return createNode<Sprite>();
}

// The sprite is returned even when the file gives no picture; it then has no texture and draws
// nothing.
Sprite* Sprite::createWithFile(const std::string& name) {
    Sprite* sprite = create();
    sprite->initWithFile(name);
    return sprite;
}

// A null texture is accepted and gives an empty rectangle, hence a sprite of size zero.
Sprite* Sprite::createWithTexture(Texture* texture) {
    return createWithTextureRect(texture, wholeRect(texture));
}

Sprite* Sprite::createWithTextureRect(Texture* texture, Rect rectInPixels) {
    Sprite* sprite = create();
    sprite->initWithTexture(texture, rectInPixels);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        logWarning(kTag, "createWithSpriteFrame: refused a null frame");
        return nullptr;
    }
    return createWithTextureRect(frame->texture(), frame->rect());
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithTexture(Texture* texture, Rect rectInPixels) {
    texture_.reset(texture);
    setTextureRect(rectInPixels);
    return true;
}

void Sprite::setTexture(Texture* texture) {
    const bool hadTexture = texture_.get() != nullptr;
    texture_.reset(texture);
    // Only the first texture sets the rectangle. A later one keeps it, so a sprite showing 20 x 20
    // pixels of one sheet shows the same area of the next.
    if (!hadTexture) {
        setTextureRect(wholeRect(texture));
    }
}

void Sprite::setTextureRect(Rect rectInPixels) {
    textureRect_ = rectInPixels;
    setContentSize(rectInPixels.size);
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (frame == nullptr) {
        logWarning(kTag, "setDisplayFrame: refused a null frame");
        return;
    }
    texture_.reset(frame->texture());
    setTextureRect(frame->rect());
}

// Makes a new frame on each successful call, so comparing pointers tells nothing;
// isFrameDisplayed() compares texture and rectangle instead.
SpriteFrame* Sprite::displayFrame() const {
    if (texture_.get() == nullptr) {
        return nullptr;
    }
    return SpriteFrame::create(texture_.get(), textureRect_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame != nullptr && frame->texture() == texture_.get() && frame->rect() == textureRect_;
}

}  // namespace petal
