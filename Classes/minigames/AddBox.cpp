#include "minigames/AddBox.h"

#include "minigames/PhysicsWorld.h"

namespace {

// The box's fixture and body habits: bouncy, high friction, no density (so the world gives
// it 1 kg and no rotational inertia: it falls and bounces but never turns), continuous collision.
constexpr float kFriction = 1.0f;
constexpr float kRestitution = 0.5f;
constexpr float kDensity = 0.0f;

}  // namespace

AddBox* AddBox::createWithFile(const std::string& file) {
    AddBox* box = petal::createNode<AddBox>();
    if (box != nullptr) {
        box->initWithFile(file);
    }
    return box;
}

void AddBox::setBody(PhysicsWorld& world, float x, float y, int value, float sx, float sy) {
    exists_ = true;
    value_ = value;
    body_ = world.addBox({
        .centre = {x, y},
        .halfExtentsMetres = {kHalfWidthMetres * sx, kHalfHeightMetres * sy},
        .friction = kFriction,
        .restitution = kRestitution,
        .density = kDensity,
        .bullet = true,
        .owner = this,
    });
}

void AddBox::death() {
    exists_ = false;
    body_ = nullptr;
}

void AddBox::followBody() {
    if (body_ != nullptr) {
        setPosition(PhysicsWorld::positionOf(body_));
        setRotation(PhysicsWorld::rotationOf(body_));
    }
}
