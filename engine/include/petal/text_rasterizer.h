// petal/text_rasterizer.h - what turns a TTF label's description into pixels.
//
// LabelTTF does no layout of its own: it hands its LabelTTFDesc to the shared rasterizer, through
// the text cache (petal/text_cache.h), and shows the picture it gets back. The rasterizer is a
// platform service:
//
//   | implementation        | where                  | draws with                           |
//   |-----------------------|------------------------|--------------------------------------|
//   | PangoTextRasterizer   | desktop runners, tests | Pango, cairo, fontconfig (petal_pango)|
//   | JniTextRasterizer     | the host library       | a static method of the Java host     |
//   | built-in              | until one is installed | nothing: every label is empty        |
//
// The picture is white with the text's coverage in straight alpha (the label's colour tints it
// and its opacity fades it, as for any sprite), rows top-down, exactly box.width x box.height
// pixels once rounded up; an image is empty when the text is empty, the box has no area or
// nothing could be drawn. The box is the label's content size: the widest line by the height of
// all lines, or the dimensions asked for where they are not 0.
//
// Not thread-safe: used from the director's thread.
#pragma once

#include "petal/geometry.h"
#include "petal/image.h"
#include "petal/label_ttf_desc.h"

namespace petal {

/// A rendered label.
struct TextRaster {
    Image image;            ///< white, straight alpha = coverage; empty when nothing was drawn
    Size box;               ///< content size of the label, design units
    int missingGlyphs = 0;  ///< characters no font had (drawn as boxes); 0 when not known

    bool operator==(const TextRaster&) const = default;
};

class TextRasterizer {
  public:
    virtual ~TextRasterizer() = default;

    /// The rasterizer labels use; never null.
    static TextRasterizer& shared();
    /// Makes `rasterizer` the shared one (not owned; it must outlive its use, or be replaced
    /// first) and empties the text cache. Null restores the built-in one that draws nothing.
    /// Returns the previous one.
    static TextRasterizer* setShared(TextRasterizer* rasterizer);

    /// Lays out and renders `desc`, whose fields the caller has checked: valid UTF-8 text, a
    /// family name without control characters, a size in (0, 1024], dimensions finite and not
    /// negative. Failures are logged under "petal.label" and give an empty image.
    virtual TextRaster rasterize(const LabelTTFDesc& desc) = 0;
};

/// The built-in rasterizer's answer: an empty image and the dimensions as the box (0 x 0 when
/// none were asked for).
TextRaster emptyTextRaster(const LabelTTFDesc& desc);

}  // namespace petal
