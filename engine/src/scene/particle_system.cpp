// The particle system's life: loading, emission and the per-frame step of every particle.
#include "petal/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/property_list.h"
#include "petal/scheduler.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.particles";
constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

// With both end colours inside 0..1, the straight fade between them stays inside too, apart from
// rounding.
Color4F clampColor(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// The texture named by a particle file: next to the file first, then as an asset name.
Texture* loadParticleTexture(const std::string& name, const std::string& plistPath) {
    if (name.empty()) {
        return nullptr;
    }
    const size_t slash = plistPath.rfind('/');
    if (slash != std::string::npos && name.front() != '/') {
        // The slash is kept, so spark.png named by fx/fire.plist is looked for as fx/spark.png.
        const std::string beside = plistPath.substr(0, slash + 1) + name;
        if (FileUtils::shared().exists(beside)) {
            return TextureCache::shared().load(beside);
        }
    }
    Texture* texture = TextureCache::shared().load(name);
    if (texture->isEmpty()) {
        logWarning(kTag, "%s: texture %s could not be loaded; the particles are not drawn",
                   plistPath.c_str(), name.c_str());
        return nullptr;
    }
    return texture;
}

}  // namespace

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() = default;

// A file that cannot be read or understood still yields a node, with an empty pool, on which start
// and update emit nothing. Callers therefore learn of the failure from the log, not from the
// result.
ParticleSystem* ParticleSystem::create(std::string_view nameOrPath) {
    ParticleSystem* system = createNode<ParticleSystem>();
    const std::string name(nameOrPath);
    const PlistReadResult read = loadPropertyList(nameOrPath);
    if (!read.ok()) {
        logWarning(kTag, "%s: not a particle file (%s); the system is empty", name.c_str(),
                   read.error.c_str());
        return system;
    }
    const std::optional<ParticleSettings> settings = particleSettingsFromPlist(read.root, name);
    if (!settings) {
        logWarning(kTag, "%s: the system is empty", name.c_str());
        return system;
    }
    // The texture lookup needs the directory of the file actually found, which the name as given
    // may not contain.
    const std::string fullPath = FileUtils::shared().fullPathFor(nameOrPath);
    system->setUp(*settings, loadParticleTexture(settings->textureFileName, fullPath));
    return system;
}

ParticleSystem* ParticleSystem::createWithSettings(const ParticleSettings& settings,
                                                   Texture* texture) {
    ParticleSystem* system = createNode<ParticleSystem>();
    // The caller's settings are const, so the limit is applied to a copy.
    ParticleSettings checked = settings;
    if (checked.maxParticles < 0 || checked.maxParticles > kMaxParticleCount) {
        logWarning(kTag, "createWithSettings: maxParticles %d is out of 0..%d",
                   checked.maxParticles, kMaxParticleCount);
        checked.maxParticles = std::clamp(checked.maxParticles, 0, kMaxParticleCount);
    }
    system->setUp(checked, texture);
    return system;
}

void ParticleSystem::setUp(const ParticleSettings& settings, Texture* texture) {
    settings_ = settings;
    texture_.reset(texture);
    // The pool keeps this size from here on, and its first count_ entries are the living
    // particles. It must be filled before start, which refuses an empty pool.
    pool_.assign(static_cast<size_t>(settings_.maxParticles), Particle{});
    count_ = 0;
    setPosition(settings_.sourcePosition);
    start();
}

void ParticleSystem::setTexture(Texture* texture) {
    texture_.reset(texture);
}

// ---- Emission --------------------------------------------------------------------------------

void ParticleSystem::start() {
    if (pool_.empty()) {
        return;
    }
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
}

// Ends emission only. Particles already born live out their time in update.
void ParticleSystem::stop() {
    active_ = false;
    emitCounter_ = 0.0f;
}

void ParticleSystem::reset() {
    count_ = 0;
    start();
}

float ParticleSystem::spread(const ParticleRange& range) {
    // Maps a random number in 0..1 to -1..1: value 10 with variance 3 and a draw of 0.25 gives 10
    // + 3 * -0.5 = 8.5.
    return range.value + range.variance * (random_.nextFloat() * 2.0f - 1.0f);
}

// Needs a free slot at count_, which the loop in update checks before each call. The age is the
// part of the current step that passed after the birth.
void ParticleSystem::emitOne(Vec2 worldOrigin, float age) {
    const ParticleSettings& s = settings_;
    const float life = spread(s.lifespan);
    if (!(life > age)) {
        return;  // its whole life lies inside the step that bore it
    }
    Particle& p = pool_[static_cast<size_t>(count_)];
    p = Particle{};
    p.timeToLive = life;
    p.origin = worldOrigin;
    const Vec2 offset{s.positionVariance.x * (random_.nextFloat() * 2.0f - 1.0f),
                      s.positionVariance.y * (random_.nextFloat() * 2.0f - 1.0f)};
    p.position = offset;

    auto spreadColor = [this](const ParticleColorRange& range) {
        auto channel = [this](float value, float variance) {
            return value + variance * (random_.nextFloat() * 2.0f - 1.0f);
        };
        return clampColor(
            {channel(range.value.r, range.variance.r), channel(range.value.g, range.variance.g),
             channel(range.value.b, range.variance.b), channel(range.value.a, range.variance.a)});
    };
    const Color4F startColor = spreadColor(s.startColor);
    const Color4F endColor = spreadColor(s.finishColor);
    p.color = startColor;
    // Deltas are per second, so they bring the particle to its end values just as its life runs
    // out. The check above guarantees that life is greater than zero.
    p.colorDelta = {(endColor.r - startColor.r) / life, (endColor.g - startColor.g) / life,
                    (endColor.b - startColor.b) / life, (endColor.a - startColor.a) / life};

    p.size = std::max(0.0f, spread(s.startSize));
    if (s.finishSize.value != kSameAsStartSize) {
        p.sizeDelta = (std::max(0.0f, spread(s.finishSize)) - p.size) / life;
    }
    p.rotation = spread(s.rotationStart);
    p.rotationDelta = (spread(s.rotationEnd) - p.rotation) / life;

    const float angle = spread(s.angle) * kRadiansPerDegree;
    if (s.emitterType == ParticleEmitterType::Gravity) {
        const float speed = spread(s.speed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAcceleration = spread(s.radialAcceleration);
        p.tangentialAcceleration = spread(s.tangentialAcceleration);
    } else {
        // In this mode the particle circles its birth offset, and advance recomputes the position
        // from centre, angle and radius instead of adding up a velocity.
        p.centre = offset;
        p.angle = angle;
        p.angleDelta = spread(s.rotatePerSecond) * kRadiansPerDegree;
        p.radius = spread(s.maxRadius);
        p.radiusDelta = (spread(s.minRadius) - p.radius) / life;
        p.position = offset + Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    }
    ++count_;
    // Catches up the time lived since birth, so particles born in one step are spread along their
    // paths and do not start in a clump. Since life exceeds age, some time is left.
    if (age > 0.0f) {
        p.timeToLive -= age;
        advance(p, age);
    }
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (settings_.emitterType == ParticleEmitterType::Gravity) {
        const float distance = p.position.length();
        // A particle exactly at the centre has no outward direction, so only gravity acts on it;
        // dividing by its distance would give NaN.
        const Vec2 radial = distance > 0.0f ? p.position * (1.0f / distance) : Vec2{};
        // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential{-radial.y, radial.x};
        const Vec2 acceleration = radial * p.radialAcceleration +
                                  tangential * p.tangentialAcceleration + settings_.gravity;
        // Velocity changes first and the move uses the new value: from rest with gravity -10 and
        // dt 0.1, the velocity becomes -1 and the particle moves -0.1 in the same step.
        p.velocity = p.velocity + acceleration * dt;
        p.position = p.position + p.velocity * dt;
    } else {
        p.angle += p.angleDelta * dt;
        p.radius += p.radiusDelta * dt;
        p.position = p.centre + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    p.color = {p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt,
               p.color.b + p.colorDelta.b * dt, p.color.a + p.colorDelta.a * dt};
    p.size = std::max(0.0f, p.size + p.sizeDelta * dt);
    p.rotation += p.rotationDelta * dt;
}

// ---- Node ------------------------------------------------------------------------------------

void ParticleSystem::update(float dt) {
    // A bad step counts as zero time, so the end-of-emission and removal checks below still run.
    if (!(dt > 0.0f) || !std::isfinite(dt)) {
        dt = 0.0f;
    }
    for (int i = 0; i < count_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0.0f) {
            advance(p, dt);
            ++i;
        } else {
            // The last living particle fills the gap and the index stays, so the moved one is
            // stepped next. This keeps the living ones packed at the front, but not in order of
            // birth.
            p = pool_[static_cast<size_t>(count_ - 1)];
            --count_;
        }
    }
    if (active_) {
        // Each particle is born at its moment inside the step and has lived the rest of it.
        const float rate = settings_.emissionRate();
        // While the pool is full the counter does not grow, so no backlog of births bursts out
        // when slots come free.
        if (rate > 0.0f && count_ < capacity()) {
            const float interval = 1.0f / rate;
            const Vec2 worldOrigin = nodeToWorldTransform().apply({0.0f, 0.0f});
            emitCounter_ += dt;
            // With an interval of 0.02 and a step of 0.05 from zero, two particles are born, aged
            // 0.03 and 0.01, and 0.01 carries over to the next step.
            while (count_ < capacity() && emitCounter_ >= interval) {
                emitCounter_ -= interval;
                emitOne(worldOrigin, emitCounter_);
            }
        }
        elapsed_ += dt;
        // Tested after emitting, so the step that reaches the duration still gives birth.
        if (settings_.duration >= 0.0f && elapsed_ >= settings_.duration) {
            stop();
        }
    }
    if (autoRemoveOnFinish_ && !active_ && count_ == 0 && parent() != nullptr) {
        // Must stay the last statement: the parent's reference may be the only one, and then this
        // object is gone when the call returns.
        removeFromParent(true);
    }
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // An update already scheduled, perhaps with another priority, is left as it is.
    if (!Scheduler::shared().isUpdateScheduled(this)) {
        scheduleUpdate();
    }
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

}  // namespace petal
