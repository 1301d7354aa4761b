// petal/particle_system.h - a node that emits, moves and draws a pool of textured particles.
//
// A particle system is made from a particle property list (petal/particle_settings.h) or from
// settings in memory. Starting it makes the emitter active: it emits settings.emissionRate()
// particles per second, never more than settings.maxParticles alive, for settings.duration
// seconds (or until stopped when the duration is kDurationForever). Each particle lives its own
// lifespan and then disappears. stop() ends the emission only; particles alive finish their
// lives. reset() removes every particle and starts again. A new system starts active.
//
// Time: the system advances in update(dt), which it schedules on the shared scheduler when it
// enters the running scene and unschedules when it leaves; off the running scene it stands still.
// With autoRemoveOnFinish, a system that is inactive with no particles left removes itself from
// its parent (with clean-up) during an update.
//
// Positions. Free (the default): a particle stays where it was born in the scene when the
// emitter moves afterwards. Relative: particles move with the emitter. Particles are born at the
// emitter's position (its local origin) spread by positionVariance, in the emitter's units, so
// the node's scale and rotation apply to the particles too.
//
// Drawing: every particle is one square quad of the texture, tinted with its colour times the
// node's colour and opacity, drawn with the settings' blend function in one renderer run: one draw
// call for the whole system unless the target changes. Without a texture nothing is drawn (the
// particles still move). The pool is allocated once; updates and drawing allocate nothing.
//
// Randomness comes from the system's own RandomSource (petal/random_source.h), seeded with 0, so
// a system replays the same way unless setRandomSeed gives it another sequence.
//
// Failures log under "petal.particles". A missing or damaged file gives an empty, inactive system
// (capacity 0) rather than null.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "petal/node.h"
#include "petal/particle_settings.h"
#include "petal/random_source.h"
#include "petal/ref_ptr.h"

namespace petal {

class Texture;

/// Where particles live once born.
enum class ParticlePositionType {
    Free,      ///< in the scene: they stay put when the emitter moves
    Relative,  ///< in the emitter's space: they follow it
};

class ParticleSystem : public Node {
  public:
    /// A system from particle property list `nameOrPath` (asset name or allowed path),
    /// autoreleased; never null. A missing or damaged file gives an empty, inactive system
    /// (logged).
    static ParticleSystem* create(std::string_view nameOrPath);
    /// A system from `settings` drawing `texture` (may be null: draws nothing), autoreleased.
    /// Never null; the settings are sanitised as by particleSettingsFromPlist.
    static ParticleSystem* createWithSettings(const ParticleSettings& settings, Texture* texture);

    ParticleSystem();

    // ---- Emission ----------------------------------------------------------------------------

    /// Makes the emitter active from the start of its duration; alive particles stay.
    /// Ignored for an empty system (capacity 0).
    void start();
    /// Ends the emission; alive particles finish their lives.
    void stop();
    /// Removes every particle and starts the emitter again (as start()).
    void reset();
    /// True while the emitter emits.
    bool isActive() const { return active_; }
    /// Particles alive, 0..capacity().
    int particleCount() const { return count_; }
    /// Size of the pool: settings().maxParticles (0 for an empty system).
    int capacity() const { return static_cast<int>(pool_.size()); }
    /// Seconds since the emission last started (stops growing once the emitter stops).
    float elapsed() const { return elapsed_; }

    /// When true, the system removes itself from its parent once it is inactive and empty.
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }

    ParticlePositionType positionType() const { return positionType_; }
    void setPositionType(ParticlePositionType type) { positionType_ = type; }

    /// Restarts the system's random sequence with `seed`.
    void setRandomSeed(uint64_t seed) { random_.seed(seed); }

    /// The settings in use. Changing them needs a new system.
    const ParticleSettings& settings() const { return settings_; }
    /// The picture of one particle (may be null).
    Texture* texture() const { return texture_.get(); }
    /// Replaces the picture (null: draw nothing).
    void setTexture(Texture* texture);
    BlendFunc blendFunc() const { return settings_.blendFunc; }
    /// Blend factors, passed to the renderer as given.
    void setBlendFunc(BlendFunc blendFunc) { settings_.blendFunc = blendFunc; }

    // ---- Node --------------------------------------------------------------------------------

    /// Advances emission and particles by `dt` seconds (negative or NaN counts as 0).
    void update(float dt) override;
    /// Draws every particle as one quad through the renderer's batch.
    void draw(Renderer& renderer, const Affine& nodeToWorld) override;
    /// Schedules update(dt) with the scheduler.
    void onEnter() override;
    /// Unschedules update(dt).
    void onExit() override;

  protected:
    ~ParticleSystem() override;

  private:
    struct Particle {
        Vec2 position;  // in the emitter's units, from the birth centre
        Vec2 origin;    // Free: the birth centre in world units; Relative: unused
        Color4F color;
        Color4F colorDelta;  // per second
        float size = 0.0f;
        float sizeDelta = 0.0f;
        float rotation = 0.0f;
        float rotationDelta = 0.0f;
        float timeToLive = 0.0f;
        // Gravity emitters
        Vec2 velocity;
        float radialAcceleration = 0.0f;
        float tangentialAcceleration = 0.0f;
        // Radial emitters
        Vec2 centre;         // position variance at birth
        float angle = 0.0f;  // radians
        float angleDelta = 0.0f;
        float radius = 0.0f;
        float radiusDelta = 0.0f;
    };

    void setUp(const ParticleSettings& settings, Texture* texture);
    void emitOne(Vec2 worldOrigin, float age);
    void advance(Particle& particle, float dt) const;
    float spread(const ParticleRange& range);

    ParticleSettings settings_;
    RefPtr<Texture> texture_;
    std::vector<Particle> pool_;  // capacity particles; the first count_ alive
    int count_ = 0;
    float emitCounter_ = 0.0f;
    float elapsed_ = 0.0f;
    bool active_ = false;
    bool autoRemoveOnFinish_ = false;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    RandomSource random_;
};

}  // namespace petal
