/*
 * Builds, inverts and applies 2D affine transforms. Angles, determinants and inverses are worked
 * out in double precision and narrowed to float at the end, which limits rounding loss. Both
 * isInvertible and inverted rest on the same helper, so they agree on which matrices have an
 * inverse.
 */
#include "petal/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace petal {

Affine Affine::rotation(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(radians));
    const float sn = static_cast<float>(std::sin(radians));
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    return {cs, -sn, sn, cs, 0.0f, 0.0f};
}

namespace {

// The inverse computed in double precision; empty when it does not exist or does not fit in
// float (a determinant so small that 1 / det overflows would give infinities, then NaN).
std::optional<Affine> inverse(const Affine& m) {
    // Converted before multiplying, so the products neither overflow nor lose digits as floats.
    const double det = static_cast<double>(m.a) * m.d - static_cast<double>(m.b) * m.c;
    if (!std::isfinite(det) || det == 0.0 || !std::isfinite(m.tx) || !std::isfinite(m.ty)) {
        return std::nullopt;
    }
    const double a = m.d / det, b = -m.b / det, c = -m.c / det, d = m.a / det;
    // The last two values undo the translation after the linear part is inverted: scale 2 with tx
    // = 10 gives scale 0.5 and tx = -5.
    const double values[6] = {a, b, c, d, -(a * m.tx + c * m.ty), -(b * m.tx + d * m.ty)};
    for (const double v : values) {
        // Written as a negated comparison so that NaN, which compares false, is refused along with
        // values too large for float.
        if (!(std::fabs(v) <= std::numeric_limits<float>::max())) {
            return std::nullopt;
        }
    }
    return Affine{static_cast<float>(values[0]), static_cast<float>(values[1]),
                  static_cast<float>(values[2]), static_cast<float>(values[3]),
                  static_cast<float>(values[4]), static_cast<float>(values[5])};
}

}  // namespace

bool Affine::isInvertible() const {
    return inverse(*this).has_value();
}

Affine Affine::inverted() const {
    // A matrix without an inverse gives all zeros, which sends each finite point to the origin;
    // ask isInvertible first to tell the cases apart.
    return inverse(*this).value_or(Affine{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
}

// Gives the upright box around the four moved corners: a unit square turned by 45 degrees yields a
// box about 1.41 wide and high.
Rect Affine::applyToRect(const Rect& r) const {
    const Vec2 p0 = apply({r.minX(), r.minY()});
    const Vec2 p1 = apply({r.maxX(), r.minY()});
    const Vec2 p2 = apply({r.minX(), r.maxY()});
    const Vec2 p3 = apply({r.maxX(), r.maxY()});
    const float minX = std::min({p0.x, p1.x, p2.x, p3.x});
    const float maxX = std::max({p0.x, p1.x, p2.x, p3.x});
    const float minY = std::min({p0.y, p1.y, p2.y, p3.y});
    const float maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    return {{minX, minY}, {maxX - minX, maxY - minY}};
}

}  // namespace petal
