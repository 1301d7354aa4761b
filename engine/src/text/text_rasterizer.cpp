/*
 * Chooses the rasterizer that turns label descriptions into pictures: the installed one, or a
 * built-in that draws nothing.
 */
#include "petal/text_rasterizer.h"

#include <cmath>

#include "petal/text_cache.h"

namespace petal {
namespace {

// Draws nothing: the labels keep their boxes, so layout still works, and show no pixels.
class EmptyTextRasterizer final : public TextRasterizer {
  public:
    TextRaster rasterize(const LabelTTFDesc& desc) override { return emptyTextRaster(desc); }
};

EmptyTextRasterizer& builtIn() {
    static EmptyTextRasterizer rasterizer;
    return rasterizer;
}

TextRasterizer*& installed() {
    static TextRasterizer* rasterizer = nullptr;
    return rasterizer;
}

}  // namespace

TextRasterizer& TextRasterizer::shared() {
    TextRasterizer* rasterizer = installed();
    return rasterizer != nullptr ? *rasterizer : builtIn();
}

// Null brings back the built-in. The pointer isn't owned and must stay valid while installed. The
// cache is cleared because its pictures came from the previous rasterizer.
TextRasterizer* TextRasterizer::setShared(TextRasterizer* rasterizer) {
    TextRasterizer* previous = &shared();
    installed() = rasterizer;
    TextCache::shared().clear();
    return previous;
}

TextRaster emptyTextRaster(const LabelTTFDesc& desc) {
    TextRaster raster;
    // Rounded up to whole units: 100.2 by 30 becomes 101 by 30.
    raster.box = {std::ceil(desc.dimensions.width), std::ceil(desc.dimensions.height)};
    return raster;
}

}  // namespace petal
