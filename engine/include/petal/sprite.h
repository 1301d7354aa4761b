// petal/sprite.h - a node that shows a rectangle of a texture.
//
// A sprite is placed by its anchor, by default its centre. Its content size is the size of its
// texture rectangle (one design unit per texture pixel; there is no content scale factor).
// Replacing the texture keeps the rectangle and so the size; showing a frame (texture plus
// rectangle) takes the frame's size. Flips mirror the picture without moving the node.
// Textures hold premultiplied alpha, so the default blend function is (ONE, ONE_MINUS_SRC_ALPHA).
#pragma once

#include <string>

#include "petal/blend_func.h"
#include "petal/node.h"
#include "petal/ref_ptr.h"

namespace petal {

class Texture;

/// A texture and a rectangle of it (in pixels, origin at the texture's top-left corner, as the
/// image file's rows run). Frame animations are lists of these.
class SpriteFrame : public Ref {
  public:
    /// A frame showing `rectInPixels` of `texture`; null (logged) if `texture` is null.
    static SpriteFrame* create(Texture* texture, Rect rectInPixels);
    /// A frame showing the whole of `texture`; null (logged) if `texture` is null.
    static SpriteFrame* createWithTexture(Texture* texture);

    Texture* texture() const { return texture_.get(); }
    Rect rect() const { return rect_; }

  private:
    SpriteFrame(Texture* texture, Rect rect);
    RefPtr<Texture> texture_;
    Rect rect_;
};

class Sprite : public Node {
  public:
    /// An empty sprite: no texture, zero size, draws nothing.
    static Sprite* create();
    /// A sprite showing the image file `name` (a bare asset name or a full path), loaded once
    /// through the texture cache. A missing or damaged file gives an empty sprite (logged).
    static Sprite* createWithFile(const std::string& name);
    /// A sprite showing the whole of `texture` (may be null: an empty sprite).
    static Sprite* createWithTexture(Texture* texture);
    /// A sprite showing `rectInPixels` of `texture`.
    static Sprite* createWithTextureRect(Texture* texture, Rect rectInPixels);
    /// A sprite showing `frame`; null (logged) if `frame` is null.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    Sprite();
    bool init() override;
    /// Shows `rectInPixels` of `texture` (null: nothing) and takes the rectangle's size.
    bool initWithTexture(Texture* texture, Rect rectInPixels);
    /// Shows the image file `name`; false (logged, empty sprite) if it cannot be loaded.
    bool initWithFile(const std::string& name);

    Texture* texture() const { return texture_.get(); }
    /// Replaces the texture, keeping the texture rectangle and the content size. A sprite that
    /// had no texture takes the new texture's whole rectangle.
    void setTexture(Texture* texture);
    /// Rectangle of the texture shown, in pixels from the texture's top-left corner.
    Rect textureRect() const { return textureRect_; }
    /// Shows `rectInPixels` and takes its size as the content size.
    void setTextureRect(Rect rectInPixels);
    /// Shows `frame`'s texture and rectangle; ignored (logged) if null.
    void setDisplayFrame(SpriteFrame* frame);
    /// A new autoreleased frame holding the texture and rectangle shown now.
    SpriteFrame* displayFrame() const;
    /// True when `frame` shows the same texture and rectangle as the sprite does now.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    bool isFlipX() const { return flipX_; }
    void setFlipX(bool flip) { flipX_ = flip; }
    bool isFlipY() const { return flipY_; }
    void setFlipY(bool flip) { flipY_ = flip; }

    BlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(BlendFunc blendFunc) { blendFunc_ = blendFunc; }

    /// Draws the texture rectangle as one quad through the renderer's batch.
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

  protected:
    ~Sprite() override;

  private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace petal
