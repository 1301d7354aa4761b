// Internal: the shapes of quads the renderer looks at to save fill: axis-aligned rectangles,
// their texture coordinates as an affine map of the position, and the pieces of a rectangle
// left over when a box is taken out of it.
#pragma once

#include "petal/geometry.h"
#include "petal/renderer.h"

namespace petal::quad_shape {

/// True when the quad is an axis-aligned rectangle whose two triangles (0, 1, 2) and (2, 1, 3)
/// fill it: corners 0 and 3 opposite, 1 and 2 opposite.
bool isFilledRectangle(const Quad& quad);

/// An axis-aligned box: x0 <= x <= x1, y0 <= y <= y1.
struct Box {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    bool isEmpty() const { return !(x1 > x0 && y1 > y0); }
};

/// The box round the quad's corners.
Box boundsOf(const Quad& quad);

/// A filled rectangle of one colour whose texture coordinates follow its position:
/// u = u0 + ux x + uy y, v = v0 + vx x + vy y.
struct Rectangle {
    Box box;
    float u0 = 0.0f, ux = 0.0f, uy = 0.0f;
    float v0 = 0.0f, vx = 0.0f, vy = 0.0f;
    Color4B color;
};

/// The quad as a Rectangle (the colour of corner 0); false when it is not a filled rectangle,
/// its texture coordinates are not an affine map of its position, or with `oneColour` its
/// corners differ in colour.
bool asRectangle(const Quad& quad, bool oneColour, Rectangle& rectangle);

/// The quad over `box` of `rectangle`, its texture coordinates where the rectangle has them.
Quad quadOver(const Rectangle& rectangle, const Box& box);

/// The parts of `box` outside `hole`: up to four boxes (below, above, left, right of it);
/// returns how many were written to `pieces`.
int piecesAround(const Box& box, const Box& hole, Box (&pieces)[4]);

}  // namespace petal::quad_shape
