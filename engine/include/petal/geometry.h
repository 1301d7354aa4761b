// petal/geometry.h - points, sizes, rectangles and 2-D affine transforms.
//
// Units are design units unless a function says pixels. The y axis points up. Rotations are in
// degrees, clockwise (the scene graph's convention); `Affine::rotation` builds the matrix for that.
// Plain value types; nothing here allocates or logs.
#pragma once

#include <cmath>

namespace petal {

/// A point or a displacement.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Vec2&) const = default;
    /// Euclidean length.
    float length() const { return std::hypot(x, y); }
    /// Distance to `o`.
    float distance(Vec2 o) const { return (*this - o).length(); }
};

/// A width and a height; both are expected to be non-negative.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr bool operator==(const Size&) const = default;
};

/// An axis-aligned rectangle: `origin` is the lower-left corner.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    constexpr float midX() const { return origin.x + size.width * 0.5f; }
    constexpr float midY() const { return origin.y + size.height * 0.5f; }
    /// True when the rectangle covers no area (either side is zero, negative or NaN).
    constexpr bool isEmpty() const { return !(size.width > 0.0f && size.height > 0.0f); }
    /// True when `p` lies inside or on the border; an empty rectangle contains nothing.
    constexpr bool containsPoint(Vec2 p) const {
        return !isEmpty() && p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    /// True when the two rectangles overlap or touch; empty ones intersect nothing.
    constexpr bool intersectsRect(const Rect& o) const {
        return !isEmpty() && !o.isEmpty() && minX() <= o.maxX() && o.minX() <= maxX() &&
               minY() <= o.maxY() && o.minY() <= maxY();
    }
    constexpr bool operator==(const Rect&) const = default;
};

/// A 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    static constexpr Affine identity() { return {}; }
    static constexpr Affine translation(Vec2 t) { return {1.0f, 0.0f, 0.0f, 1.0f, t.x, t.y}; }
    static constexpr Affine scale(float sx, float sy) { return {sx, 0.0f, 0.0f, sy, 0.0f, 0.0f}; }
    /// Clockwise rotation by `degrees` (y up).
    static Affine rotation(float degrees);

    /// The transform that applies `inner` first and then this one.
    constexpr Affine operator*(const Affine& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// Determinant of the linear part; zero for a transform that squashes space.
    constexpr float determinant() const { return a * d - b * c; }
    /// True when the transform can be inverted (finite, non-zero determinant).
    bool isInvertible() const;
    /// The inverse; a singular transform yields the zero transform (every point maps to the
    /// origin) rather than infinities or NaN.
    Affine inverted() const;
    /// The axis-aligned box that holds `r` once transformed.
    Rect applyToRect(const Rect& r) const;
    constexpr bool operator==(const Affine&) const = default;
};

}  // namespace petal
