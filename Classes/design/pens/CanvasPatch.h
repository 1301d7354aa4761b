// CanvasPatch.h - the pixels one rectangle of a canvas held, packed, to be put back later.
//
// The pixels are kept exactly as the canvas holds them (premultiplied RGBA8, rows bottom-up, as
// petal::RenderTexture::readPixelsIn gives them), deflated (zlib at its fastest level). A canvas
// is mostly clear or painted in even colour with soft edges, so a rectangle packs to a small share
// of its four bytes a pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "petal/ref_ptr.h"
#include "petal/render_texture.h"

class CanvasPatch {
  public:
    /// Packs `pixels` (rect.width x rect.height x 4 bytes) of `rect` of `canvas`, which the patch
    /// keeps a reference to.
    CanvasPatch(petal::RenderTexture* canvas, petal::PixelRect rect,
                std::span<const uint8_t> pixels);

    /// Puts the pixels back into the canvas; false (logged by the canvas) when it refuses.
    /// `scratch` holds the unpacked rectangle for the moment (its capacity is reused).
    bool restore(std::vector<uint8_t>& scratch) const;

    petal::RenderTexture* canvas() const { return canvas_.get(); }
    petal::PixelRect rect() const { return rect_; }
    /// Bytes the packed pixels take.
    size_t bytes() const { return packed_.capacity(); }

    /// The packing itself, for tests: `pixels` (4 bytes each) deflated (empty when zlib fails),
    /// and inflated back into exactly `pixelCount` pixels (false otherwise).
    static std::vector<uint8_t> pack(std::span<const uint8_t> pixels);
    static bool unpack(std::span<const uint8_t> packed, std::vector<uint8_t>& pixels,
                       size_t pixelCount);

  private:
    petal::RefPtr<petal::RenderTexture> canvas_;
    petal::PixelRect rect_;
    std::vector<uint8_t> packed_;
};
