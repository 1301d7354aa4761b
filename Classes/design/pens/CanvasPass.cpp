/*
 * Opens a canvas on construction, draws sprites into it and closes it on destruction; canvas_ is
 * set only after a successful begin(), so end() always has its match.
 */
#include "design/pens/CanvasPass.h"

#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/sprite.h"

CanvasPass::CanvasPass(petal::RenderTexture* canvas) {
    petal::Renderer* renderer = petal::Renderer::current();
    // begin() is tested last, so a missing renderer leaves no canvas open.
    if (canvas != nullptr && renderer != nullptr && canvas->begin()) {
        canvas_ = canvas;
        renderer_ = renderer;
    }
}

CanvasPass::~CanvasPass() {
    if (canvas_ != nullptr) {
        canvas_->end();
    }
}

void CanvasPass::stamp(petal::Sprite* stamp, petal::Vec2 at) {
    stamp->setPosition(at);
    draw(stamp);
}

void CanvasPass::draw(petal::Sprite* stamp) {
    ++stamps_;
    if (renderer_ != nullptr) {
        stamp->visit(*renderer_, petal::Affine::identity());
    }
}
