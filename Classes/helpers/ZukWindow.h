// ZukWindow.h - the design area, and the factors every screen scales its pictures by.
//
// The game is laid out on a portrait design area of 768 x 1024 units stretched over the whole
// window (GameApplication sets it at launch). Screens position in design units and scale by
// sx = window width / 768, sy = window height / 1024 and s = (sx + sy) / 2; on the design area
// itself all three are 1. Read them here instead of dividing again.
#pragma once

#include "petal/geometry.h"

/// Width and height of the design area, in units (portrait).
inline constexpr float kZukDesignWidth = 768.0f;
inline constexpr float kZukDesignHeight = 1024.0f;

/// A window as a screen lays itself out in it.
struct ZukWindow {
    petal::Size size;  ///< window size in design units
    float sx = 1.0f;   ///< size.width / 768
    float sy = 1.0f;   ///< size.height / 1024
    float s = 1.0f;    ///< (sx + sy) / 2

    /// The factors of a window of `size` design units.
    static constexpr ZukWindow ofSize(petal::Size size) {
        const float sx = size.width / kZukDesignWidth;
        const float sy = size.height / kZukDesignHeight;
        return {size, sx, sy, (sx + sy) / 2.0f};
    }
    /// The factors of the director's window as it is now.
    static ZukWindow current();
};
