/*
 * Turns a particle property list into ParticleSettings. SettingsReader looks up one key at a time
 * and writes a field only when the value is usable, so the defaults of ParticleSettings stand for
 * whatever is absent or malformed. particleSettingsFromPlist drives it field by field and fails
 * only when the root is not a dictionary. The result is plain data: ParticleSystem later sizes its
 * pool, finds the texture and draws each particle's values from it.
 */
#include "petal/particle_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "petal/log.h"
#include "petal/plist_value.h"

namespace petal {
namespace {

constexpr const char* kTag = "petal.particles";

// Reads particle property lists into settings, logging each value it has to skip.
class SettingsReader {
  public:
    SettingsReader(const PlistValue& root, const std::string& source)
        : root_(root), source_(source) {}

    // Sets `out` from `key` when it holds a finite number; leaves it otherwise.
    void number(std::string_view key, float& out) const {
        const PlistValue* value = root_.findKey(key);
        if (value == nullptr) {
            return;
        }
        double read = 0.0;
        bool ok = value->isNumber();
        if (ok) {
            read = value->asDouble();
        } else if (value->type() == PlistType::String) {
            // Numbers written as strings are accepted too. strtod reads the longest numeric start,
            // so "12px" gives 12, while text without one leaves end at the beginning and is
            // refused.
            const std::string text = value->asString();
            char* end = nullptr;
            read = std::strtod(text.c_str(), &end);
            ok = end != text.c_str();
        }
        // The limit lies just under the largest float, about 3.4e38, so the narrowing below cannot
        // overflow.
        if (!ok || !std::isfinite(read) || std::fabs(read) > 3.0e38) {
            logWarning(kTag, "%s: %.*s is not a number (%s); keeping %g", source_.c_str(),
                       static_cast<int>(key.size()), key.data(), plistTypeName(value->type()),
                       static_cast<double>(out));
            return;
        }
        out = static_cast<float>(read);
    }

    // `key` and `key` + `varianceSuffix` into a range.
    void range(std::string_view key, std::string_view varianceKey, ParticleRange& out) const {
        number(key, out.value);
        number(varianceKey, out.variance);
    }

    void vec2(std::string_view xKey, std::string_view yKey, Vec2& out) const {
        number(xKey, out.x);
        number(yKey, out.y);
    }

    // `prefix` + Red/Green/Blue/Alpha, and `variancePrefix` + the same.
    void color(const std::string& prefix, const std::string& variancePrefix,
               ParticleColorRange& out) const {
        channels(prefix, out.value);
        channels(variancePrefix, out.variance);
    }

    // Goes through number, so a missing or bad key brings back the value already in out. The
    // fraction is cut off, 12.7 becoming 12, and whole numbers above 16777216 may be rounded by
    // the float.
    void integer(std::string_view key, int& out) const {
        float value = static_cast<float>(out);
        number(key, value);
        // Converting a float outside the range of int is undefined behaviour, so the value is held
        // within two thousand million either way first.
        out = static_cast<int>(std::clamp(value, -2.0e9f, 2.0e9f));
    }

    // Unlike integer, this refuses a value out of range instead of clamping it, because the
    // nearest number would be an unrelated factor. Every whole number up to 65535 is exact in a
    // float.
    void blendFactor(std::string_view key, uint32_t& out) const {
        float value = static_cast<float>(out);
        number(key, value);
        if (value < 0.0f || value > 65535.0f) {
            logWarning(kTag, "%s: %.*s %g is no blend factor; keeping %u", source_.c_str(),
                       static_cast<int>(key.size()), key.data(), static_cast<double>(value), out);
            return;
        }
        out = static_cast<uint32_t>(value);
    }

    // A value of another type is logged and leaves out as it was; numbers are not turned into
    // text.
    void text(std::string_view key, std::string& out) const {
        const PlistValue* value = root_.findKey(key);
        if (value == nullptr) {
            return;
        }
        if (value->type() != PlistType::String) {
            logWarning(kTag, "%s: %.*s is not a string (%s)", source_.c_str(),
                       static_cast<int>(key.size()), key.data(), plistTypeName(value->type()));
            return;
        }
        out = value->asString();
    }

    bool has(std::string_view key) const { return root_.findKey(key) != nullptr; }

  private:
    // Builds the four keys from the prefix, so startColor reads startColorRed and so on. Each
    // channel stands alone: one that is missing keeps its default while the others are set.
    void channels(const std::string& prefix, Color4F& out) const {
        number(prefix + "Red", out.r);
        number(prefix + "Green", out.g);
        number(prefix + "Blue", out.b);
        number(prefix + "Alpha", out.a);
    }

    // Held by reference, so the list and the source name must outlive the reader.
    const PlistValue& root_;
    const std::string& source_;
};

}  // namespace

float ParticleSettings::emissionRate() const {
    // The negated test also catches a NaN lifespan, so the division only ever sees a positive one.
    if (!(lifespan.value > 0.0f) || maxParticles <= 0) {
        return 0.0f;
    }
    // Births at this rate replace deaths once the pool is full: 100 particles living 2 seconds
    // need 50 a second.
    return static_cast<float>(maxParticles) / lifespan.value;
}

std::optional<ParticleSettings> particleSettingsFromPlist(const PlistValue& root,
                                                          const std::string& source) {
    if (!root.isDictionary()) {
        logWarning(kTag, "%s: the root is of type %s, not a dictionary", source.c_str(),
                   plistTypeName(root.type()));
        return std::nullopt;
    }
    const SettingsReader read(root, source);
    ParticleSettings s;
    read.integer("maxParticles", s.maxParticles);
    // ParticleSystem allocates its whole pool from this number, so a file must not be able to ask
    // for a negative or huge one.
    if (s.maxParticles < 0 || s.maxParticles > kMaxParticleCount) {
        const int clamped = std::clamp(s.maxParticles, 0, kMaxParticleCount);
        logWarning(kTag, "%s: maxParticles %d is out of 0..%d; using %d", source.c_str(),
                   s.maxParticles, kMaxParticleCount, clamped);
        s.maxParticles = clamped;
    }
    // A negative duration is kept as it is and means that emission never ends by itself.
    read.number("duration", s.duration);
    // Read into a plain int first, so an unknown number never reaches the enum and the default
    // type stays.
    int emitterType = static_cast<int>(s.emitterType);
    read.integer("emitterType", emitterType);
    if (emitterType == 0 || emitterType == 1) {
        s.emitterType = static_cast<ParticleEmitterType>(emitterType);
    } else {
        logWarning(kTag, "%s: emitterType %d is unknown; using gravity", source.c_str(),
                   emitterType);
    }
    read.range("particleLifespan", "particleLifespanVariance", s.lifespan);
    // Sizes are stored unclamped: emitOne compares the finish size with kSameAsStartSize and keeps
    // the sizes it draws at zero or above.
    read.range("startParticleSize", "startParticleSizeVariance", s.startSize);
    read.range("finishParticleSize", "finishParticleSizeVariance", s.finishSize);
    read.color("startColor", "startColorVariance", s.startColor);
    read.color("finishColor", "finishColorVariance", s.finishColor);
    read.range("rotationStart", "rotationStartVariance", s.rotationStart);
    read.range("rotationEnd", "rotationEndVariance", s.rotationEnd);
    read.vec2("sourcePositionVariancex", "sourcePositionVariancey", s.positionVariance);
    // This becomes the node's own position in setUp, while the variance above scatters each birth
    // around it.
    read.vec2("sourcePositionx", "sourcePositiony", s.sourcePosition);

    // The gravity values and the radius values further down are read whatever the emitter type;
    // emitOne uses only the group that fits.
    read.vec2("gravityx", "gravityy", s.gravity);
    read.range("speed", "speedVariance", s.speed);
    read.range("angle", "angleVariance", s.angle);
    read.range("radialAcceleration", "radialAccelVariance", s.radialAcceleration);
    // The variance has two accepted spellings. A missing key changes nothing, so either one works
    // alone, and this longer one wins when both are present. Tangential acceleration does the
    // same.
    read.number("radialAccelerationVariance", s.radialAcceleration.variance);
    read.range("tangentialAcceleration", "tangentialAccelVariance", s.tangentialAcceleration);
    read.number("tangentialAccelerationVariance", s.tangentialAcceleration.variance);

    read.range("maxRadius", "maxRadiusVariance", s.maxRadius);
    read.range("minRadius", "minRadiusVariance", s.minRadius);
    read.range("rotatePerSecond", "rotatePerSecondVariance", s.rotatePerSecond);

    read.blendFactor("blendFuncSource", s.blendFunc.src);
    read.blendFactor("blendFuncDestination", s.blendFunc.dst);
    // Only the name is stored; loading the picture is left to ParticleSystem::create.
    read.text("textureFileName", s.textureFileName);
    if (read.has("textureImageData")) {
        logInfo(kTag,
                "%s: embedded textureImageData is not read; the picture comes from "
                "textureFileName",
                source.c_str());
    }
    return s;
}

}  // namespace petal
