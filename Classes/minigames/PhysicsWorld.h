// PhysicsWorld.h - the one small adapter between Sum On and the rigid-body library.
//
// The game speaks layout units (32 to the metre) and owner pointers; the library speaks metres,
// its own definition structs, user-data records and debug-draw callbacks. Everything the game
// needs of the library is here, so that no other file includes it:
//   - a world with gravity, sleeping and continuous physics as given;
//   - one static ground body holding edge fixtures (the pit's walls);
//   - dynamic box bodies, each remembering the object that owns it;
//   - a step with fixed iteration counts, and a walk over the bodies that have an owner;
//   - the debug view (shapes, joints, bounding boxes, centres of mass) drawn as lines through
//     the engine's renderer, all of them in one run of plain-colour quads.
//
// The world owns its bodies; a body pointer stays valid until destroyBody or the world ends.
// Destroy a body before the object its user data names. Not thread-safe.
#pragma once

#include <memory>

#include "petal/geometry.h"

class b2Body;
class b2World;

namespace petal {
class Renderer;
}

class PhysicsDebugDraw;

/// An edge of the ground body, in layout units.
struct PhysicsEdgeDef {
    petal::Vec2 from;
    petal::Vec2 to;
    float friction = 0.2f;
    float restitution = 0.0f;
    int groupIndex = 0;  ///< collision group (negative: never collides with its own group)
};

/// A dynamic box body.
struct PhysicsBoxDef {
    petal::Vec2 centre;             ///< layout units
    petal::Vec2 halfExtentsMetres;  ///< half width and height, metres
    float friction = 0.2f;
    float restitution = 0.0f;
    float density = 0.0f;   ///< 0: 1 kg and no rotational inertia (never turns)
    bool bullet = false;    ///< continuous collision against other dynamic bodies
    void* owner = nullptr;  ///< the object the body moves (user data), or null
};

/// Gravity and the solver's habits of a world.
struct PhysicsWorldDef {
    petal::Vec2 gravity{0.0f, -10.0f};  ///< metres per second squared
    bool allowSleeping = false;
    bool continuousPhysics = true;
    int velocityIterations = 3;
    int positionIterations = 2;
};

class PhysicsWorld {
  public:
    /// Layout units per metre, in both directions.
    static constexpr float kUnitsPerMetre = 32.0f;

    explicit PhysicsWorld(const PhysicsWorldDef& def = {});
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// Adds one edge fixture to the ground body (a static body at the origin).
    void addEdge(const PhysicsEdgeDef& def);
    /// A new dynamic box body, owned by the world.
    b2Body* addBox(const PhysicsBoxDef& def);
    /// Destroys `body` (null is ignored); its pointer is dead afterwards.
    void destroyBody(b2Body* body);

    /// Advances the world by `dt` seconds (> 0; other values are ignored).
    void step(float dt);
    /// Calls `visit(owner, position)` for every body with an owner, position in layout units.
    template <class Visit>
    void forEachOwnedBody(Visit&& visit) const;

    /// The owner `body` was made with, or null.
    static void* ownerOf(b2Body* body);
    /// The body's position in layout units.
    static petal::Vec2 positionOf(const b2Body* body);
    /// The body's angle, degrees clockwise (the engine's sense).
    static float rotationOf(const b2Body* body);
    /// The body's mass in kilograms.
    static float massOf(const b2Body* body);
    /// Number of bodies, the ground included.
    int bodyCount() const;

    /// Draws the debug view through `renderer`, mapping layout units by `nodeToWorld`.
    void drawDebug(petal::Renderer& renderer, const petal::Affine& nodeToWorld);

    /// The first body of the world's list (for forEachOwnedBody); null when none.
    b2Body* firstBody() const;
    static b2Body* nextBody(b2Body* body);

  private:
    std::unique_ptr<b2World> world_;
    std::unique_ptr<PhysicsDebugDraw> debugDraw_;
    b2Body* ground_ = nullptr;
    PhysicsWorldDef def_;
};

template <class Visit>
void PhysicsWorld::forEachOwnedBody(Visit&& visit) const {
    for (b2Body* body = firstBody(); body != nullptr; body = nextBody(body)) {
        if (void* owner = ownerOf(body)) {
            visit(owner, positionOf(body), rotationOf(body));
        }
    }
}
