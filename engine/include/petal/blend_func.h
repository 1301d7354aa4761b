// petal/blend_func.h - the blend function and colour write mask a drawing is made with.
//
// Factors are the graphics library's own enum values and reach it exactly as given: the renderer
// never substitutes or validates them beyond what GL does. The constants below cover the factors
// the engine and the game use. Textures are held with premultiplied alpha, so the usual blend
// for a sprite is (kBlendOne, kBlendOneMinusSrcAlpha).
#pragma once

#include <cstdint>

namespace petal {

/// GL blend factor values (the numbers GL defines).
inline constexpr uint32_t kBlendZero = 0;
inline constexpr uint32_t kBlendOne = 1;
inline constexpr uint32_t kBlendSrcColor = 0x0300;
inline constexpr uint32_t kBlendOneMinusSrcColor = 0x0301;
inline constexpr uint32_t kBlendSrcAlpha = 0x0302;
inline constexpr uint32_t kBlendOneMinusSrcAlpha = 0x0303;
inline constexpr uint32_t kBlendDstAlpha = 0x0304;
inline constexpr uint32_t kBlendOneMinusDstAlpha = 0x0305;
inline constexpr uint32_t kBlendDstColor = 0x0306;
inline constexpr uint32_t kBlendOneMinusDstColor = 0x0307;

/// Source and destination factors of a drawing: result = src x source + dst x destination.
struct BlendFunc {
    uint32_t src = kBlendOne;
    uint32_t dst = kBlendOneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc&) const = default;

    /// (ONE, ONE_MINUS_SRC_ALPHA): premultiplied source over the destination (the default).
    static constexpr BlendFunc premultiplied() { return {kBlendOne, kBlendOneMinusSrcAlpha}; }
    /// (SRC_ALPHA, ONE_MINUS_SRC_ALPHA): straight-alpha source over the destination.
    static constexpr BlendFunc straightAlpha() { return {kBlendSrcAlpha, kBlendOneMinusSrcAlpha}; }
    /// (ONE, ZERO): the source replaces the destination.
    static constexpr BlendFunc replace() { return {kBlendOne, kBlendZero}; }
};

/// Which channels a drawing may write; all four by default.
struct ColorMask {
    bool red = true;
    bool green = true;
    bool blue = true;
    bool alpha = true;

    constexpr bool operator==(const ColorMask&) const = default;

    static constexpr ColorMask all() { return {true, true, true, true}; }
    /// Writes the alpha channel only (red, green and blue keep their values).
    static constexpr ColorMask alphaOnly() { return {false, false, false, true}; }
};

}  // namespace petal
