// Lays out a TTF label's text with Pango and renders it into an image: the one place that turns
// a LabelTTFDesc into pixels.
#pragma once

#include <string>
#include <string_view>

#include "petal/geometry.h"
#include "petal/image.h"
#include "petal/label_ttf.h"

namespace petal::detail {

/// A rendered label: white pixels (straight alpha = coverage) and the text box.
struct TextRaster {
    Image image;            ///< empty when the box has no area or is too big for an image
    Size box;               ///< content size of the label, design units
    int missingGlyphs = 0;  ///< characters no installed font has (drawn as boxes)
};

/// Lays out and renders `desc`, whose fields the caller has checked (valid UTF-8, size in range,
/// dimensions not negative). Logs under "petal.label" when the box is too big for an image.
TextRaster rasterizeText(const LabelTTFDesc& desc);

/// The family fontconfig picks for `family` at `size` units through the label font map.
std::string resolveLabelFamily(std::string_view family, float size);

}  // namespace petal::detail
