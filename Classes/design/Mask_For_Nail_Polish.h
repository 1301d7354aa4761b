// Mask_For_Nail_Polish.h - the scenery around a nail, with a hole in the nail's outline.
//
// Laid over a painting canvas, the polish mask lets paint show only through the nail-shaped
// hole. It renders two nodes (the screen's background, then the hand) into a window-sized render
// texture, then draws the nail mask into it with alpha writes only and blend (ZERO,
// ONE_MINUS_SRC_ALPHA), so the stored alpha becomes alpha x (1 - mask alpha): opaque mask pixels
// punch the hole, clear ones keep the scenery. The render texture (`Masked`) is the node's only
// child, centred in the window, and shows with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA).
//
// It renders only when maskWithClear() is called, once (the second design screen does so at
// set-up): the picture is then kept (RenderTexture::keepPicture), so that from the next frame on
// it is sampled like any picture and what its opaque parts cover is left undrawn; a later call
// draws nothing (logged). It costs one window-sized quad a frame. The node keeps a reference to the
// two nodes and the mask until maskWithClear has drawn them, and to the render texture for its
// whole life. Needs the current renderer for the render texture; without one the node shows
// nothing (logged).
#pragma once

#include "petal/blend_func.h"
#include "petal/node.h"
#include "petal/ref_ptr.h"

namespace petal {
class RenderTexture;
class Sprite;
}  // namespace petal

class Mask_For_Nail_Polish : public petal::Node {
  public:
    /// The blend a mask draws with: it keeps alpha x (1 - mask alpha) of what lies under it.
    static constexpr petal::BlendFunc kMaskBlend{petal::kBlendZero, petal::kBlendOneMinusSrcAlpha};

    /// A new polish mask over `object` and `object2` with the hole of `mask`, autoreleased.
    /// Sets the mask's blend to kMaskBlend at once.
    static Mask_For_Nail_Polish* createMaskForObject(petal::Node* object, petal::Node* object2,
                                                     petal::Sprite* mask);
    /// The set-up of createMaskForObject; a missing object or mask is logged ("Invalid sprite
    /// for object", "Invalid sprite for mask"). Always true.
    bool initWithObject(petal::Node* object, petal::Node* object2, petal::Sprite* mask);

    /// Draws object, object2 and the mask into `Masked`, cleared first to (r, g, b, a), and keeps
    /// the picture; once only.
    void maskWithClear(float r, float g, float b, float a);

    /// The render texture the scenery is drawn into (null without a renderer).
    virtual petal::RenderTexture* getMasked() const;
    /// Keeps `masked` instead of the render texture held now (setting the same one does nothing).
    virtual void setMasked(petal::RenderTexture* masked);

    /// Use createMaskForObject(); public so that the engine's factory can allocate the class.
    Mask_For_Nail_Polish() = default;

  private:
    petal::RefPtr<petal::Sprite> mask_;
    petal::RefPtr<petal::Node> object_;
    petal::RefPtr<petal::Node> object2_;
    petal::RefPtr<petal::RenderTexture> masked_;
};
