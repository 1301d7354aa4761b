// Internal: how many pixels a quad's two triangles cover inside a rectangle of its target, for
// the renderer's fill counters. Positions are in pixels; the area is the triangles' geometric
// area inside the box (each triangle counted on its own, as GL draws both), which is the pixel
// count to within the pixels along the edges.
#pragma once

#include "petal/geometry.h"

namespace petal::quad_area {

/// An axis-aligned box in pixels: x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

/// Area of triangle (a, b, c) inside `box`, in pixels (0 for a degenerate triangle).
double triangleAreaInside(Vec2 a, Vec2 b, Vec2 c, const PixelBox& box);

/// Area of the quad's triangles (0, 1, 2) and (2, 1, 3) inside `box`.
double quadAreaInside(const Vec2 (&corners)[4], const PixelBox& box);

}  // namespace petal::quad_area
