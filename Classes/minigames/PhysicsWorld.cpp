/*
 * Wraps a rigid-body world so that callers work in layout units, except for box sizes, which are
 * given in metres. The constructor creates the world, a static ground body that takes the edges,
 * and the debug drawer. Boxes carry their owner's pointer in the body's user data, and the static
 * accessors read it back together with position, angle and mass in the engine's terms. Bodies
 * change place only through step().
 */
#include "minigames/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <cmath>
#include <numbers>

#include "minigames/PhysicsDebugDraw.h"

namespace {

b2Vec2 metres(petal::Vec2 units) {
    return {units.x / PhysicsWorld::kUnitsPerMetre, units.y / PhysicsWorld::kUnitsPerMetre};
}

}  // namespace

PhysicsWorld::PhysicsWorld(const PhysicsWorldDef& def)
    : world_(std::make_unique<b2World>(b2Vec2(def.gravity.x, def.gravity.y))),
      debugDraw_(std::make_unique<PhysicsDebugDraw>()),
      def_(def) {
    world_->SetAllowSleeping(def.allowSleeping);
    world_->SetContinuousPhysics(def.continuousPhysics);
    b2BodyDef ground;  // static, at the origin
    ground_ = world_->CreateBody(&ground);
    debugDraw_->SetFlags(b2Draw::e_shapeBit | b2Draw::e_jointBit | b2Draw::e_aabbBit |
                         b2Draw::e_pairBit | b2Draw::e_centerOfMassBit);
    world_->SetDebugDraw(debugDraw_.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Members are destroyed in reverse order of declaration, so the drawer goes before the world;
    // detaching it first leaves the world no dangling pointer.
    world_->SetDebugDraw(nullptr);
}

void PhysicsWorld::addEdge(const PhysicsEdgeDef& def) {
    b2EdgeShape edge;
    edge.SetTwoSided(metres(def.from), metres(def.to));
    b2FixtureDef fixture;
    // CreateFixture copies the shape, so pointing at a local is enough here and in addBox.
    fixture.shape = &edge;
    fixture.friction = def.friction;
    fixture.restitution = def.restitution;
    fixture.density = 0.0f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = static_cast<int16>(def.groupIndex);
    ground_->CreateFixture(&fixture);
}

b2Body* PhysicsWorld::addBox(const PhysicsBoxDef& def) {
    b2BodyDef bodyDef;
    bodyDef.type = b2_dynamicBody;
    bodyDef.position = metres(def.centre);
    bodyDef.allowSleep = true;
    bodyDef.awake = true;
    bodyDef.fixedRotation = false;
    bodyDef.enabled = true;
    bodyDef.gravityScale = 1.0f;
    bodyDef.userData.pointer = reinterpret_cast<uintptr_t>(def.owner);
    b2Body* body = world_->CreateBody(&bodyDef);

    b2PolygonShape box;
    // The half extents are already metres and must not go through metres(), unlike the centre.
    box.SetAsBox(def.halfExtentsMetres.x, def.halfExtentsMetres.y);
    box.m_radius = b2_polygonRadius;
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.friction = def.friction;
    fixture.restitution = def.restitution;
    fixture.density = def.density;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    // Group 0 leaves the decision to the category and mask bits, so a box meets other boxes and
    // every edge, whatever group the edge has.
    fixture.filter.groupIndex = 0;
    body->CreateFixture(&fixture);
    if (def.density <= 0.0f) {
        // Older releases of the library gave a dynamic body without density 1 kg and no
        // rotational inertia; this one leaves it massless, and a massless body never moves.
        b2MassData mass;
        mass.mass = 1.0f;
        mass.center = b2Vec2_zero;
        // Zero inertia means that contacts cannot spin the box.
        mass.I = 0.0f;
        body->SetMassData(&mass);
    }
    body->SetBullet(def.bullet);
    return body;
}

// Must not be called while the world is stepping, because the library locks its body list then.
void PhysicsWorld::destroyBody(b2Body* body) {
    if (body != nullptr) {
        world_->DestroyBody(body);
    }
}

void PhysicsWorld::step(float dt) {
    // NaN fails the first test and infinity the second, so neither can reach the solver and spoil
    // positions.
    if (dt > 0.0f && std::isfinite(dt)) {
        world_->Step(dt, def_.velocityIterations, def_.positionIterations);
    }
}

// The ground is created without user data and yields null, which is how forEachOwnedBody skips it.
void* PhysicsWorld::ownerOf(b2Body* body) {
    return reinterpret_cast<void*>(body->GetUserData().pointer);
}

petal::Vec2 PhysicsWorld::positionOf(const b2Body* body) {
    const b2Vec2 p = body->GetPosition();
    return {p.x * kUnitsPerMetre, p.y * kUnitsPerMetre};
}

float PhysicsWorld::rotationOf(const b2Body* body) {
    // The library's angles are radians counter-clockwise, hence the sign: a quarter turn of pi/2
    // becomes -90.
    return -body->GetAngle() * 180.0f / std::numbers::pi_v<float>;
}

float PhysicsWorld::massOf(const b2Body* body) {
    return body->GetMass();
}

int PhysicsWorld::bodyCount() const {
    return world_->GetBodyCount();
}

b2Body* PhysicsWorld::firstBody() const {
    return world_->GetBodyList();
}

// Reads the link stored in the body, so fetch the next body before destroying this one.
b2Body* PhysicsWorld::nextBody(b2Body* body) {
    return body->GetNext();
}

void PhysicsWorld::drawDebug(petal::Renderer& renderer, const petal::Affine& nodeToWorld) {
    debugDraw_->target(&renderer, nodeToWorld);
    world_->DebugDraw();
    // Drops the renderer pointer, which is only borrowed for this call.
    debugDraw_->target(nullptr, nodeToWorld);
}
