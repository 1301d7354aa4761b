// petal/layer_color.h - a layer filled with one colour.
//
// The rectangle covers the content size (the window by default), drawn with the node's colour
// and opacity (premultiplied before it reaches the renderer) and the layer's blend function.
#pragma once

#include "petal/blend_func.h"
#include "petal/color.h"
#include "petal/layer.h"

namespace petal {

class LayerColor : public Layer {
  public:
    /// A window-sized layer of `color` (its alpha becomes the opacity), autoreleased.
    static LayerColor* create(Color4B color);
    /// A layer of `color` covering `size` design units; null (logged) for a bad size.
    static LayerColor* createWithSize(Color4B color, Size size);

    /// The colour with the opacity as alpha.
    Color4B color4B() const;

    BlendFunc blendFunc() const { return blendFunc_; }
    void setBlendFunc(BlendFunc blendFunc) { blendFunc_ = blendFunc; }

    /// One quad of the colour over the content rectangle.
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;

    /// Use the create functions; public so that createNode can allocate the class.
    explicit LayerColor(Color4B color);

  protected:
    ~LayerColor() override;

  private:
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
};

/// Fills the rectangle (0, 0)-(size) of a node's space with `color` (straight alpha; premultiplied
/// here). Shared by the colour layer and the fade transition.
void drawColorRect(Renderer& renderer, const Affine& nodeToWorld, Size size, Color4B color,
                   BlendFunc blend);

}  // namespace petal
