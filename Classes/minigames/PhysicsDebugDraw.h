// PhysicsDebugDraw.h - the rigid-body library's debug view drawn as lines by the engine.
//
// Every outline, segment, circle, point and axis becomes thin plain-colour quads handed to the
// renderer with one blend function, so a whole view (edges, boxes, their bounding boxes and
// centres of mass) goes out in one draw call. Solid shapes are drawn as their outlines. Positions
// arrive in metres and are mapped to layout units (PhysicsWorld::kUnitsPerMetre) and then by the
// node's transform. Used only by PhysicsWorld.
#pragma once

#include <box2d/b2_draw.h>

#include "petal/geometry.h"

namespace petal {
class Renderer;
}

class PhysicsDebugDraw : public b2Draw {
  public:
    /// Width of a line, layout units.
    static constexpr float kLineWidth = 2.0f;

    /// Directs the next drawing to `renderer` with `nodeToWorld`; null stops drawing.
    void target(petal::Renderer* renderer, const petal::Affine& nodeToWorld);
    /// Lines handed to the renderer since the last target().
    int linesDrawn() const { return lines_; }

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis,
                         const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

  private:
    void line(b2Vec2 from, b2Vec2 to, const b2Color& color);

    petal::Renderer* renderer_ = nullptr;
    petal::Affine nodeToWorld_;
    int lines_ = 0;
};
