#include "render/quad_area.h"

#include <algorithm>
#include <cmath>

namespace petal::quad_area {
namespace {

// A polygon of at most 3 + 4 corners: a triangle cut by the box's four edges.
struct Polygon {
    Vec2 points[8];
    int count = 0;
};

// The part of `in` on the inner side of one box edge: `inside(p)` >= 0, `cross(p, q)` the point
// on the edge between p and q.
template <typename Inside>
Polygon clipped(const Polygon& in, Inside inside) {
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const Vec2 p = in.points[i];
        const Vec2 q = in.points[(i + 1) % in.count];
        const float dp = inside(p);
        const float dq = inside(q);
        if (dp >= 0.0f) {
            out.points[out.count++] = p;
        }
        if ((dp >= 0.0f) != (dq >= 0.0f)) {
            const float t = dp / (dp - dq);
            out.points[out.count++] = p + (q - p) * t;
        }
    }
    return out;
}

double polygonArea(const Polygon& polygon) {
    double twice = 0.0;
    for (int i = 0; i < polygon.count; ++i) {
        const Vec2 p = polygon.points[i];
        const Vec2 q = polygon.points[(i + 1) % polygon.count];
        twice += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return std::abs(twice) / 2.0;
}

}  // namespace

double triangleAreaInside(Vec2 a, Vec2 b, Vec2 c, const PixelBox& box) {
    const float minX = std::min({a.x, b.x, c.x});
    const float maxX = std::max({a.x, b.x, c.x});
    const float minY = std::min({a.y, b.y, c.y});
    const float maxY = std::max({a.y, b.y, c.y});
    if (maxX <= box.x0 || minX >= box.x1 || maxY <= box.y0 || minY >= box.y1) {
        return 0.0;
    }
    Polygon polygon;
    polygon.points[0] = a;
    polygon.points[1] = b;
    polygon.points[2] = c;
    polygon.count = 3;
    if (minX >= box.x0 && maxX <= box.x1 && minY >= box.y0 && maxY <= box.y1) {
        return polygonArea(polygon);  // wholly inside: most quads
    }
    polygon = clipped(polygon, [&](Vec2 p) { return p.x - box.x0; });
    polygon = clipped(polygon, [&](Vec2 p) { return box.x1 - p.x; });
    polygon = clipped(polygon, [&](Vec2 p) { return p.y - box.y0; });
    polygon = clipped(polygon, [&](Vec2 p) { return box.y1 - p.y; });
    return polygon.count >= 3 ? polygonArea(polygon) : 0.0;
}

double quadAreaInside(const Vec2 (&corners)[4], const PixelBox& box) {
    return triangleAreaInside(corners[0], corners[1], corners[2], box) +
           triangleAreaInside(corners[2], corners[1], corners[3], box);
}

}  // namespace petal::quad_area
