/*
 * Turns the physics library's draw callbacks into plain coloured quads. Each callback breaks its
 * shape into straight segments and passes them to line(), which maps metres to layout units,
 * applies the node's transform and hands the renderer one quad. target() has to name a renderer
 * before the world is asked to draw; with a null renderer line() returns without drawing or
 * counting.
 */
#include "minigames/PhysicsDebugDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "minigames/PhysicsWorld.h"
#include "petal/renderer.h"

namespace {

constexpr int kCircleSegments = 16;
constexpr float kAxisMetres = 0.4f;

// Colours are multiplied by alpha because the quads are blended as premultiplied. The clamp keeps
// the cast in range and the added 0.5 rounds to nearest: value 0.9 at alpha 0.5 gives 114.75,
// stored as 115.
uint8_t channel(float value, float alpha) {
    return static_cast<uint8_t>(std::clamp(value * alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
}

petal::Vec2 units(b2Vec2 metres) {
    return {metres.x * PhysicsWorld::kUnitsPerMetre, metres.y * PhysicsWorld::kUnitsPerMetre};
}

}  // namespace

void PhysicsDebugDraw::target(petal::Renderer* renderer, const petal::Affine& nodeToWorld) {
    renderer_ = renderer;
    nodeToWorld_ = nodeToWorld;
    lines_ = 0;
}

void PhysicsDebugDraw::line(b2Vec2 from, b2Vec2 to, const b2Color& color) {
    if (renderer_ == nullptr) {
        return;
    }
    // Both ends are transformed before the thickness is added, so a scaled node does not make its
    // lines thicker or thinner.
    const petal::Vec2 a = nodeToWorld_.apply(units(from));
    const petal::Vec2 b = nodeToWorld_.apply(units(to));
    const petal::Vec2 along = b - a;
    const float length = along.length();
    const float half = kLineWidth / 2.0f;
    // A zero-length line (a point) still gets a small square.
    const petal::Vec2 across = length > 0.0f
                                   ? petal::Vec2{-along.y / length * half, along.x / length * half}
                                   : petal::Vec2{half, 0.0f};
    // Without this a point would collapse to a flat quad. With half = 1, across is (1, 0) and
    // stretch is (0, 1), which gives a 2 by 2 square centred on the point.
    const petal::Vec2 stretch = length > 0.0f ? petal::Vec2{0.0f, 0.0f} : petal::Vec2{0.0f, half};
    const petal::Color4B rgba{channel(color.r, color.a), channel(color.g, color.a),
                              channel(color.b, color.a), channel(1.0f, color.a)};
    petal::Quad quad;
    quad.corners[0] = {a - across - stretch, 0.0f, 0.0f, rgba};
    quad.corners[1] = {b - across + stretch, 0.0f, 0.0f, rgba};
    quad.corners[2] = {a + across - stretch, 0.0f, 0.0f, rgba};
    quad.corners[3] = {b + across + stretch, 0.0f, 0.0f, rgba};
    renderer_->drawColorQuad(quad, petal::BlendFunc::premultiplied());
    ++lines_;
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount,
                                   const b2Color& color) {
    // The modulo closes the outline: with four vertices, the last pass joins vertex 3 to vertex 0.
    for (int32 i = 0; i < vertexCount; ++i) {
        line(vertices[i], vertices[(i + 1) % vertexCount], color);
    }
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount,
                                        const b2Color& color) {
    DrawPolygon(vertices, vertexCount, color);
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    // Sixteen steps of 22.5 degrees; the last one returns to the starting point, so the ring
    // closes.
    constexpr float kStep = 2.0f * std::numbers::pi_v<float> / kCircleSegments;
    b2Vec2 previous = center + b2Vec2(radius, 0.0f);
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float angle = kStep * static_cast<float>(i);
        const b2Vec2 next = center + b2Vec2(radius * std::cos(angle), radius * std::sin(angle));
        line(previous, next, color);
        previous = next;
    }
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                                       const b2Color& color) {
    DrawCircle(center, radius, color);
    // The spoke along the body's axis makes the rotation of a round shape visible.
    line(center, center + radius * axis, color);
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    line(p1, p2, color);
}

void PhysicsDebugDraw::DrawTransform(const b2Transform& xf) {
    line(xf.p, xf.p + kAxisMetres * xf.q.GetXAxis(), b2Color(1.0f, 0.0f, 0.0f));
    line(xf.p, xf.p + kAxisMetres * xf.q.GetYAxis(), b2Color(0.0f, 1.0f, 0.0f));
}

void PhysicsDebugDraw::DrawPoint(const b2Vec2& p, float /*size*/, const b2Color& color) {
    line(p, p, color);
}
