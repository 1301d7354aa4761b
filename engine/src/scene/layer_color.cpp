/*
 * Builds solid-colour layer nodes and turns a coloured rectangle into a single quad for the
 * renderer. LayerColor keeps its colour in the node's own colour and opacity, so later changes to
 * either show at the next draw. draw passes the current size, colour and blend function to
 * drawColorRect, which is a free function and needs no layer.
 */
#include "petal/layer_color.h"

#include <cmath>

#include "petal/log.h"
#include "petal/renderer.h"

namespace petal {

LayerColor::LayerColor(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create(Color4B color) {
    return createNode<LayerColor>(color);
}

LayerColor* LayerColor::createWithSize(Color4B color, Size size) {
    // The size is tested before the node is created, so a refusal returns null and leaves nothing
    // behind.
    if (!(std::isfinite(size.width) && std::isfinite(size.height) && size.width >= 0.0f &&
          size.height >= 0.0f)) {
        logWarning("petal.layer", "LayerColor::createWithSize: refused %g x %g",
                   static_cast<double>(size.width), static_cast<double>(size.height));
        return nullptr;
    }
    LayerColor* layer = create(color);
    if (layer != nullptr) {
        layer->setContentSize(size);
    }
    return layer;
}

Color4B LayerColor::color4B() const {
    const Color3B c = color();
    return {c.r, c.g, c.b, opacity()};
}

void LayerColor::draw(Renderer& renderer, const Affine& nodeToWorld) {
    drawColorRect(renderer, nodeToWorld, contentSize(), color4B(), blendFunc_);
}

void drawColorRect(Renderer& renderer, const Affine& nodeToWorld, Size size, Color4B color,
                   BlendFunc blend) {
    if (color.a == 0 || size.width <= 0.0f || size.height <= 0.0f) {
        return;
    }
    // Adding 127 rounds the integer division to nearest: channel 100 at alpha 130 gives 13127 /
    // 255 = 51, where plain truncation gives 50.
    const auto premultiply = [&color](uint8_t channel) {
        return static_cast<uint8_t>((channel * color.a + 127) / 255);
    };
    const Color4B premultiplied{premultiply(color.r), premultiply(color.g), premultiply(color.b),
                                color.a};
    const Vec2 corners[4] = {
        {0.0f, 0.0f}, {size.width, 0.0f}, {0.0f, size.height}, {size.width, size.height}};
    Quad quad;
    for (int i = 0; i < 4; ++i) {
        quad.corners[i].position = nodeToWorld.apply(corners[i]);
        quad.corners[i].color = premultiplied;
    }
    renderer.drawColorQuad(quad, blend);
}

}  // namespace petal
