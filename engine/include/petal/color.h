// petal/color.h - colours: 8-bit RGB for tints, 8-bit RGBA and float RGBA for clears and vertices.
#pragma once

#include <cstdint>

namespace petal {

/// An 8-bit RGB colour, used as a node's tint (white leaves a texture unchanged).
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

/// An 8-bit RGBA colour (straight alpha unless a function says premultiplied).
struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color4B&) const = default;
};

/// A float RGBA colour, each channel 0..1.
struct Color4F {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    constexpr bool operator==(const Color4F&) const = default;
};

}  // namespace petal
