/*
 * Recognises quads that are plain rectangles, turns them into a position box plus an affine
 * texture map, and cuts and rebuilds them. asRectangle relies on isFilledRectangle for sides of
 * non-zero length before it divides by them. The Rectangle it fills can then be drawn in parts:
 * piecesAround gives the boxes left beside a hole, and quadOver makes a quad of each with texture
 * coordinates from the same map. The functions hold no state.
 */
#include "render/quad_shape.h"

#include <algorithm>
#include <cmath>

namespace petal::quad_shape {

// Comparisons are exact, so a slightly turned quad is refused. Corners (0,0) (10,0) (0,5) (10,5)
// pass; with the last two swapped, corners 0 and 3 share x and the quad fails.
bool isFilledRectangle(const Quad& quad) {
    const Vec2 p0 = quad.corners[0].position;
    const Vec2 p1 = quad.corners[1].position;
    const Vec2 p2 = quad.corners[2].position;
    const Vec2 p3 = quad.corners[3].position;
    const bool opposite = p0.x != p3.x && p0.y != p3.y && p1.x != p2.x && p1.y != p2.y;
    return opposite && ((p1.x == p0.x && p1.y == p3.y) || (p1.x == p3.x && p1.y == p0.y)) &&
           p2.x == p0.x + p3.x - p1.x && p2.y == p0.y + p3.y - p1.y;
}

Box boundsOf(const Quad& quad) {
    Box box{quad.corners[0].position.x, quad.corners[0].position.y, quad.corners[0].position.x,
            quad.corners[0].position.y};
    for (const QuadVertex& corner : quad.corners) {
        box.x0 = std::min(box.x0, corner.position.x);
        box.y0 = std::min(box.y0, corner.position.y);
        box.x1 = std::max(box.x1, corner.position.x);
        box.y1 = std::max(box.y1, corner.position.y);
    }
    return box;
}

// `rectangle` is meaningful only on true: a failure at the last check leaves its map overwritten
// but its box and colour untouched.
bool asRectangle(const Quad& quad, bool oneColour, Rectangle& rectangle) {
    if (!isFilledRectangle(quad)) {
        return false;
    }
    const QuadVertex& c0 = quad.corners[0];
    const QuadVertex& c1 = quad.corners[1];
    const QuadVertex& c2 = quad.corners[2];
    const QuadVertex& c3 = quad.corners[3];
    for (const QuadVertex* c : {&c1, &c2, &c3}) {
        if (oneColour && !(c->color == c0.color)) {
            return false;
        }
    }
    // Edges 0-1 and 0-2 of a filled rectangle are its sides: one along x, the other along y.
    const QuadVertex& alongX = c1.position.y == c0.position.y ? c1 : c2;
    const QuadVertex& alongY = c1.position.y == c0.position.y ? c2 : c1;
    // Neither difference is zero, as isFilledRectangle has made sure; they are negative for a
    // mirrored quad, and the slopes still come out right.
    const float dx = alongX.position.x - c0.position.x;
    const float dy = alongY.position.y - c0.position.y;
    rectangle.ux = (alongX.u - c0.u) / dx;
    rectangle.vx = (alongX.v - c0.v) / dx;
    rectangle.uy = (alongY.u - c0.u) / dy;
    rectangle.vy = (alongY.v - c0.v) / dy;
    // Carries the map back to position (0, 0). With u 0 at x 100 and u 0.5 at x 200, ux is 0.005
    // and u0 is -0.5 when uy is 0.
    rectangle.u0 = c0.u - rectangle.ux * c0.position.x - rectangle.uy * c0.position.y;
    rectangle.v0 = c0.v - rectangle.vx * c0.position.x - rectangle.vy * c0.position.y;
    // The fourth corner must follow the same map (a parallelogram of texture coordinates).
    const float u3 = rectangle.u0 + rectangle.ux * c3.position.x + rectangle.uy * c3.position.y;
    const float v3 = rectangle.v0 + rectangle.vx * c3.position.x + rectangle.vy * c3.position.y;
    // The map was built from three corners; the tolerance allows for float rounding when it is
    // evaluated at the fourth.
    if (std::abs(u3 - c3.u) > 1e-5f || std::abs(v3 - c3.v) > 1e-5f) {
        return false;
    }
    rectangle.box = boundsOf(quad);
    rectangle.color = c0.color;
    return true;
}

Quad quadOver(const Rectangle& rectangle, const Box& box) {
    auto corner = [&](float x, float y) {
        return QuadVertex{{x, y},
                          rectangle.u0 + rectangle.ux * x + rectangle.uy * y,
                          rectangle.v0 + rectangle.vx * x + rectangle.vy * y,
                          rectangle.color};
    };
    // This order puts corners 0 and 3 opposite each other, the layout isFilledRectangle expects.
    // The box is not clipped to the rectangle's own: outside it the map is simply extended.
    return {{corner(box.x0, box.y0), corner(box.x1, box.y0), corner(box.x0, box.y1),
             corner(box.x1, box.y1)}};
}

// The pieces never overlap, so no area is drawn twice. Box (0,0)-(10,10) with hole (2,3)-(6,7)
// gives areas 30, 30, 8 and 16, which is 100 less the hole's 16. A hole that covers the box leaves
// 0 pieces.
int piecesAround(const Box& box, const Box& hole, Box (&pieces)[4]) {
    int count = 0;
    // Below and above take the full width, so the side pieces are held to the rows the hole shares
    // with the box. When it shares none, the band is empty and the box comes back whole as one
    // piece.
    const float bandLow = std::max(box.y0, hole.y0);
    const float bandHigh = std::min(box.y1, hole.y1);
    const Box candidates[4] = {
        {box.x0, box.y0, box.x1, std::min(box.y1, hole.y0)},     // below
        {box.x0, std::max(box.y0, hole.y1), box.x1, box.y1},     // above
        {box.x0, bandLow, std::min(box.x1, hole.x0), bandHigh},  // left, beside the hole
        {std::max(box.x0, hole.x1), bandLow, box.x1, bandHigh},  // right
    };
    for (const Box& piece : candidates) {
        if (!piece.isEmpty()) {
            pieces[count++] = piece;
        }
    }
    return count;
}

}  // namespace petal::quad_shape
