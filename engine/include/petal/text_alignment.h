// petal/text_alignment.h - where the lines of a multi-line label sit across the label's box.
//
// Shared by the TTF and bitmap-font labels. Left and right are absolute (the edges of the box as
// seen on screen), also for right-to-left text.
#pragma once

namespace petal {

/// Horizontal placement of each line within the label's width.
enum class TextAlignment {
    Left,    ///< lines start at the left edge
    Center,  ///< lines are centred
    Right,   ///< lines end at the right edge
};

}  // namespace petal
