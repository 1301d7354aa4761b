// petal/label_ttf_desc.h - everything that decides a TTF label's picture (see petal/label_ttf.h
// for what each field means on screen, petal/text_rasterizer.h for who draws it).
#pragma once

#include <string>

#include "petal/geometry.h"
#include "petal/text_alignment.h"

namespace petal {

/// A default-built value is an empty label in the default family at 24 units, centred.
struct LabelTTFDesc {
    std::string text;                                 ///< UTF-8; "\n" breaks lines
    std::string fontFamily = "Sans";                  ///< family name
    float fontSize = 24.0f;                           ///< em size, design units, (0, 1024]
    Size dimensions;                                  ///< box; 0 width: as wide as the text (no
                                                      ///< wrapping), 0 height: as tall as the text
    TextAlignment alignment = TextAlignment::Center;  ///< lines across the box

    bool operator==(const LabelTTFDesc&) const = default;
};

}  // namespace petal
