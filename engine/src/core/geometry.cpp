#include "petal/geometry.h"

#include <algorithm>
#include <numbers>

namespace petal {

Affine Affine::rotation(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(radians));
    const float sn = static_cast<float>(std::sin(radians));
    // Clockwise with y up: (1, 0) turns towards (0, -1).
    return {cs, -sn, sn, cs, 0.0f, 0.0f};
}

bool Affine::isInvertible() const {
    const float det = determinant();
    return std::isfinite(det) && det != 0.0f && std::isfinite(tx) && std::isfinite(ty);
}

Affine Affine::inverted() const {
    if (!isInvertible()) {
        return {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    }
    const float inv = 1.0f / determinant();
    const Affine r{d * inv, -b * inv, -c * inv, a * inv, 0.0f, 0.0f};
    const Vec2 t = r.apply({tx, ty});
    return {r.a, r.b, r.c, r.d, -t.x, -t.y};
}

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
