/*
 * Builds a picture of two layered nodes and lowers its alpha where a mask sprite covers it.
 * Creation only takes references and adds an empty render texture as a child; the drawing waits
 * for maskWithClear, so the inputs must stay as they should be drawn until then. Scenery goes in
 * before the mask, because the mask only scales alpha that is already stored.
 */
#include "design/Mask_For_Nail_Polish.h"

#include "petal/blend_func.h"
#include "petal/director.h"
#include "petal/log.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/sprite.h"

namespace {
constexpr const char* kTag = "Mask_For_Nail_Polish";
}

Mask_For_Nail_Polish* Mask_For_Nail_Polish::createMaskForObject(petal::Node* object,
                                                                petal::Node* object2,
                                                                petal::Sprite* mask) {
    auto* node = new Mask_For_Nail_Polish();
    // A failed set-up gives up the new node's own reference and returns null, so callers have to
    // test the result.
    if (!node->init() || !node->initWithObject(object, object2, mask)) {
        node->release();
        return nullptr;
    }
    return petal::autoreleased(node);
}

bool Mask_For_Nail_Polish::initWithObject(petal::Node* object, petal::Node* object2,
                                          petal::Sprite* mask) {
    // A missing input is logged without stopping the set-up: maskWithClear skips null nodes, and
    // without a mask the scenery simply keeps its full alpha.
    if (object == nullptr) {
        petal::logError(kTag, "Invalid sprite for object");
    }
    if (mask == nullptr) {
        petal::logError(kTag, "Invalid sprite for mask");
    }
    object_.reset(object);
    object2_.reset(object2);
    mask_.reset(mask);
    if (mask != nullptr) {
        mask->setBlendFunc(kMaskBlend);
    }

    const petal::Size window = petal::Director::shared().winSize();
    petal::RenderTexture* masked = petal::RenderTexture::create(static_cast<int>(window.width),
                                                                static_cast<int>(window.height));
    setMasked(masked);
    if (masked != nullptr) {
        masked->sprite()->setBlendFunc(petal::BlendFunc::straightAlpha());
        masked->setPosition({window.width / 2.0f, window.height / 2.0f});
        addChild(masked);
    }
    return true;
}

void Mask_For_Nail_Polish::maskWithClear(float r, float g, float b, float a) {
    petal::Renderer* renderer = petal::Renderer::current();
    // beginAndClear is tested last, so an early return never leaves a drawing pass open that would
    // need an end().
    if (renderer == nullptr || !masked_ || !masked_->beginAndClear(r, g, b, a)) {
        petal::logWarning(kTag, "maskWithClear: nothing to draw into");
        return;
    }
    // The order is back to front: object2 covers object where they overlap.
    for (petal::Node* scenery : {object_.get(), object2_.get()}) {
        if (scenery != nullptr) {
            scenery->visit(*renderer, petal::Affine::identity());
        }
    }
    if (mask_) {
        // Colour writes are off, so the scenery keeps its colour under the hole: stored alpha 0.8
        // under mask alpha 0.25 becomes 0.6, under 1 it becomes 0. The full colour mask must be
        // restored afterwards, or later drawing with this renderer would change alpha only.
        renderer->setColorMask(petal::ColorMask::alphaOnly());
        mask_->visit(*renderer, petal::Affine::identity());
        renderer->setColorMask(petal::ColorMask::all());
    }
    masked_->end();
    masked_->keepPicture();  // drawn once: shown from a plain texture from the next frame on
    // Never drawn again: their pictures need not outlive this.
    object_.reset();
    object2_.reset();
    mask_.reset();
}

petal::RenderTexture* Mask_For_Nail_Polish::getMasked() const {
    return masked_.get();
}

void Mask_For_Nail_Polish::setMasked(petal::RenderTexture* masked) {
    // Only the held reference changes here; the child list is left alone, which is why
    // initWithObject adds the texture itself.
    if (masked == masked_.get()) {
        return;
    }
    masked_.reset(masked);
}
