// petal/particle_settings.h - what a particle emitter does, as read from a particle property list.
//
// The property list is the dictionary written by the common particle-designer tools. Keys read
// (every one optional; a missing key keeps the default below):
//   maxParticles, duration, emitterType, particleLifespan(+Variance), speed(+Variance),
//   angle(+Variance), startParticleSize(+Variance), finishParticleSize(+Variance),
//   startColorRed/Green/Blue/Alpha, startColorVarianceRed/Green/Blue/Alpha, finishColor...,
//   finishColorVariance..., sourcePositionx/y, sourcePositionVariancex/y, gravityx/y,
//   radialAcceleration, radialAccelVariance, tangentialAcceleration, tangentialAccelVariance,
//   rotationStart(+Variance), rotationEnd(+Variance), maxRadius(+Variance), minRadius
//   (+Variance), rotatePerSecond(+Variance), blendFuncSource, blendFuncDestination,
//   textureFileName.
// Numbers may be stored as <real>, <integer>, <string> or <true/>/<false/>. A value that is not a
// number, or not finite, keeps the default (logged under "petal.particles"). Embedded texture
// data (textureImageData) is not read.
//
// A variance v spreads a value x uniformly over [x - v, x + v]. Units: design units, seconds,
// degrees (angles counter-clockwise from +x, y up; rotations clockwise as for nodes), colours
// 0..1 with straight alpha.
#pragma once

#include <optional>
#include <string>

#include "petal/blend_func.h"
#include "petal/color.h"
#include "petal/geometry.h"

namespace petal {

class PlistValue;

/// How particles move.
enum class ParticleEmitterType {
    Gravity = 0,  ///< thrown at a speed and angle, then pulled by gravity and accelerations
    Radial = 1,   ///< circling the emitter, from maxRadius in towards minRadius
};

/// A value and its spread.
struct ParticleRange {
    float value = 0.0f;
    float variance = 0.0f;
};

/// A colour and its spread per channel.
struct ParticleColorRange {
    Color4F value{1.0f, 1.0f, 1.0f, 1.0f};
    Color4F variance;
};

struct ParticleSettings {
    /// Most particles alive at once: the pool size, 0..kMaxParticleCount.
    int maxParticles = 100;
    /// Seconds the emitter emits after a start; kDurationForever (-1, or any negative value)
    /// never stops by itself.
    float duration = -1.0f;
    ParticleEmitterType emitterType = ParticleEmitterType::Gravity;
    /// Seconds each particle lives.
    ParticleRange lifespan{1.0f, 0.0f};
    /// Diameter at birth, in units (never below 0).
    ParticleRange startSize{16.0f, 0.0f};
    /// Diameter at death; kSameAsStartSize (-1) keeps the birth size.
    ParticleRange finishSize{-1.0f, 0.0f};
    ParticleColorRange startColor;
    ParticleColorRange finishColor;
    /// Rotation at birth and at death, in degrees clockwise.
    ParticleRange rotationStart;
    ParticleRange rotationEnd;
    /// Spread of birth positions around the emitter, in units (x and y).
    Vec2 positionVariance;
    /// The emitter node's first position (the designer's preview position), in units.
    Vec2 sourcePosition;

    // Gravity emitters.
    /// Units per second^2.
    Vec2 gravity;
    /// Units per second, in the direction of `angle`.
    ParticleRange speed;
    /// Direction of travel in degrees, counter-clockwise from +x.
    ParticleRange angle;
    /// Acceleration away from the birth centre, units per second^2 (negative: towards it).
    ParticleRange radialAcceleration;
    /// Acceleration across the radial direction (counter-clockwise), units per second^2.
    ParticleRange tangentialAcceleration;

    // Radial emitters.
    /// Distance from the centre at birth, in units.
    ParticleRange maxRadius;
    /// Distance from the centre at death, in units.
    ParticleRange minRadius;
    /// Turn around the centre, degrees per second counter-clockwise.
    ParticleRange rotatePerSecond;

    /// Factors passed to the renderer exactly as stored (GL enum numbers). Textures hold
    /// premultiplied alpha, so (ONE, ONE_MINUS_SRC_ALPHA) blends normally and (ONE, ONE) or
    /// (SRC_ALPHA, ONE) adds light.
    BlendFunc blendFunc = BlendFunc::premultiplied();
    /// Picture of one particle, looked up next to the property list first, then as an asset
    /// name. Empty: none (nothing is drawn).
    std::string textureFileName;

    /// Particles born per second while emitting: maxParticles / lifespan (0 when the lifespan
    /// is not positive).
    float emissionRate() const;
};

/// Largest pool a particle system accepts; one renderer batch holds them all.
inline constexpr int kMaxParticleCount = 8192;
/// `duration` of an emitter that runs until stopped.
inline constexpr float kDurationForever = -1.0f;
/// `finishSize.value` that keeps each particle at its birth size.
inline constexpr float kSameAsStartSize = -1.0f;

/// The settings in particle property list `root` (a dictionary), over the defaults; nothing
/// (logged with `source` naming the file) when `root` is not a dictionary. `maxParticles` above
/// kMaxParticleCount is clamped (logged).
std::optional<ParticleSettings> particleSettingsFromPlist(const PlistValue& root,
                                                          const std::string& source);

}  // namespace petal
