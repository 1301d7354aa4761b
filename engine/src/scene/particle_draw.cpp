// The particle system's drawing: one textured square per particle, all in one renderer run.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "petal/particle_system.h"
#include "petal/renderer.h"
#include "petal/texture.h"

namespace petal {
namespace {

uint8_t unitToByte(float value) {
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

void ParticleSystem::draw(Renderer& renderer, const Affine& nodeToWorld) {
    Texture* texture = texture_.get();
    if (count_ == 0 || texture == nullptr || texture->isEmpty()) {
        return;
    }
    // Free particles remember their birth centre in the scene; bring it into today's node space.
    const bool free = positionType_ == ParticlePositionType::Free;
    const Affine worldToNode = free ? worldToNodeTransform() : Affine::identity();
    const Color3B tint = color();
    const float nodeAlpha = static_cast<float>(opacity()) / 255.0f;
    const float tintR = static_cast<float>(tint.r) / 255.0f;
    const float tintG = static_cast<float>(tint.g) / 255.0f;
    const float tintB = static_cast<float>(tint.b) / 255.0f;
    const BlendFunc blend = settings_.blendFunc;

    for (int i = 0; i < count_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        const Vec2 centre = free ? p.position + worldToNode.apply(p.origin) : p.position;
        const float half = p.size * 0.5f;
        // Clockwise rotation with y up: (1, 0) turns towards (0, -1).
        const float radians = p.rotation * (std::numbers::pi_v<float> / 180.0f);
        const float cs = std::cos(radians) * half;
        const float sn = std::sin(radians) * half;
        const Vec2 across{cs, -sn};  // half the square's bottom edge, turned
        const Vec2 up{sn, cs};       // half its left edge, turned

        const float alpha = std::clamp(p.color.a, 0.0f, 1.0f) * nodeAlpha;
        const Color4B shade{unitToByte(p.color.r * tintR * alpha),
                            unitToByte(p.color.g * tintG * alpha),
                            unitToByte(p.color.b * tintB * alpha), unitToByte(alpha)};
        const Quad quad{{
            {nodeToWorld.apply(centre - across - up), 0.0f, 1.0f, shade},
            {nodeToWorld.apply(centre + across - up), 1.0f, 1.0f, shade},
            {nodeToWorld.apply(centre - across + up), 0.0f, 0.0f, shade},
            {nodeToWorld.apply(centre + across + up), 1.0f, 0.0f, shade},
        }};
        renderer.drawTexturedQuad(texture, quad, blend);
    }
}

}  // namespace petal
