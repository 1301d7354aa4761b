// Particle settings read from particle property lists: number forms, defaults, refusals.
#include "petal/particle_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "petal/property_list.h"
#include "support/log_capture.h"

namespace petal {
namespace {

// A particle property list holding `entries` (already XML: <key>..</key><value/>...).
PlistValue plistOf(const std::string& entries) {
    // An empty string gives a property list with an empty dictionary, which is how the defaults
    // are tested.
    const PlistReadResult read =
        parsePropertyList("<?xml version=\"1.0\"?><plist><dict>" + entries + "</dict></plist>");
    // An ASSERT can't be used in a function that returns a value, so a parse error is recorded
    // here and the test goes on with whatever root was read.
    EXPECT_TRUE(read.ok()) << read.error;
    return read.root;
}

TEST(ParticleSettings, ReadsNumbersStoredAsRealIntegerStringOrBoolean) {
    // The four value forms are spread over the keys on purpose, as the same setting may be stored
    // as a number or as text. The string " 0.25" also checks that leading space is accepted.
    // Variance keys follow no single pattern (particleLifespanVariance, radialAccelVariance,
    // sourcePositionVariancey), so each spelling has to be matched as it stands.
    const PlistValue root = plistOf(
        "<key>maxParticles</key><string>120</string>"
        "<key>duration</key><string>-1.000000</string>"
        "<key>emitterType</key><integer>1</integer>"
        "<key>particleLifespan</key><real>0.75</real>"
        "<key>particleLifespanVariance</key><string> 0.25</string>"
        "<key>angle</key><integer>45</integer>"
        "<key>angleVariance</key><real>360</real>"
        "<key>startParticleSize</key><string>32.5</string>"
        "<key>finishParticleSizeVariance</key><true/>"
        "<key>startColorGreen</key><string>0.5</string>"
        "<key>startColorVarianceAlpha</key><real>0.1</real>"
        "<key>finishColorBlue</key><integer>0</integer>"
        "<key>finishColorVarianceRed</key><string>0.3</string>"
        "<key>sourcePositionx</key><real>160</real>"
        "<key>sourcePositionVariancey</key><string>7</string>"
        "<key>gravityy</key><string>-98.5</string>"
        "<key>radialAcceleration</key><real>-3</real>"
        "<key>radialAccelVariance</key><real>2</real>"
        "<key>tangentialAccelVariance</key><real>4</real>"
        "<key>rotationEnd</key><real>90</real>"
        "<key>maxRadius</key><real>100</real>"
        "<key>minRadiusVariance</key><real>5</real>"
        "<key>rotatePerSecondVariance</key><string>30</string>"
        "<key>blendFuncSource</key><string>770</string>"
        "<key>blendFuncDestination</key><integer>1</integer>"
        "<key>textureFileName</key><string>spark.png</string>");
    const auto read = particleSettingsFromPlist(root, "test.plist");
    // Stops the test when there are no settings, since dereferencing an empty optional is
    // undefined.
    ASSERT_TRUE(read.has_value());
    const ParticleSettings& s = *read;
    EXPECT_EQ(s.maxParticles, 120);
    // The string "-1.000000" must come out exactly equal to the constant, because the comparison
    // has no tolerance.
    EXPECT_EQ(s.duration, kDurationForever);
    EXPECT_EQ(s.emitterType, ParticleEmitterType::Radial);
    EXPECT_FLOAT_EQ(s.lifespan.value, 0.75f);
    EXPECT_FLOAT_EQ(s.lifespan.variance, 0.25f);
    EXPECT_FLOAT_EQ(s.angle.value, 45.0f);
    EXPECT_FLOAT_EQ(s.angle.variance, 360.0f);
    EXPECT_FLOAT_EQ(s.startSize.value, 32.5f);
    // The boolean true reads as 1.
    EXPECT_FLOAT_EQ(s.finishSize.variance, 1.0f);
    EXPECT_FLOAT_EQ(s.startColor.value.g, 0.5f);
    EXPECT_FLOAT_EQ(s.startColor.variance.a, 0.1f);
    EXPECT_FLOAT_EQ(s.finishColor.value.b, 0.0f);
    EXPECT_FLOAT_EQ(s.finishColor.variance.r, 0.3f);
    // The x and y parts have keys of their own. The list gives just one of them for each of these
    // three vectors, so the other must stay at 0.
    EXPECT_EQ(s.sourcePosition, (Vec2{160.0f, 0.0f}));
    EXPECT_EQ(s.positionVariance, (Vec2{0.0f, 7.0f}));
    EXPECT_EQ(s.gravity, (Vec2{0.0f, -98.5f}));
    EXPECT_FLOAT_EQ(s.radialAcceleration.value, -3.0f);
    EXPECT_FLOAT_EQ(s.radialAcceleration.variance, 2.0f);
    EXPECT_FLOAT_EQ(s.tangentialAcceleration.variance, 4.0f);
    EXPECT_FLOAT_EQ(s.rotationEnd.value, 90.0f);
    EXPECT_FLOAT_EQ(s.maxRadius.value, 100.0f);
    EXPECT_FLOAT_EQ(s.minRadius.variance, 5.0f);
    EXPECT_FLOAT_EQ(s.rotatePerSecond.variance, 30.0f);
    // One factor is stored as a string and the other as an integer; both must map to the same
    // blend constants.
    EXPECT_EQ(s.blendFunc, (BlendFunc{kBlendSrcAlpha, kBlendOne}));
    EXPECT_EQ(s.textureFileName, "spark.png");
    EXPECT_FLOAT_EQ(s.emissionRate(), 160.0f);  // 120 particles over 0.75 s
}

TEST(ParticleSettings, MissingKeysKeepTheDefaults) {
    const auto read = particleSettingsFromPlist(plistOf(""), "empty.plist");
    ASSERT_TRUE(read.has_value());
    // Most checks name the expected value outright; the particle count is compared with a
    // default-constructed object, so that default can change without touching the test.
    const ParticleSettings defaults;
    EXPECT_EQ(read->maxParticles, defaults.maxParticles);
    EXPECT_EQ(read->duration, kDurationForever);
    // The default finish size is a marker and not a size: it says that particles end at the size
    // they started with.
    EXPECT_EQ(read->finishSize.value, kSameAsStartSize);
    EXPECT_EQ(read->startColor.value, (Color4F{1, 1, 1, 1}));
    EXPECT_EQ(read->blendFunc, BlendFunc::premultiplied());
    EXPECT_TRUE(read->textureFileName.empty());
}

TEST(ParticleSettings, BadValuesKeepTheDefaultAndAreLogged) {
    // Each entry spoils a single key. The strings "nan" and "inf" are accepted by the standard C
    // number parsers, so refusing such values takes a separate check that the number is finite.
    const struct {
        const char* entry;
        const char* logged;
    } cases[] = {
        {"<key>speed</key><string>fast</string>", "speed is not a number (string)"},
        {"<key>speed</key><string>nan</string>", "speed is not a number"},
        {"<key>speed</key><real>inf</real>", "speed is not a number (real)"},
        {"<key>speed</key><array/>", "speed is not a number (array)"},
        {"<key>speed</key><string></string>", "speed is not a number"},
        {"<key>textureFileName</key><integer>3</integer>", "textureFileName is not a string"},
        {"<key>blendFuncSource</key><integer>-2</integer>", "blendFuncSource -2 is no blend"},
        {"<key>emitterType</key><integer>7</integer>", "emitterType 7 is unknown"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so a message from an earlier case can't satisfy the check.
        test::LogCapture log;
        const auto read = particleSettingsFromPlist(plistOf(c.entry), "bad.plist");
        // A bad value costs that one setting; the rest of the list is still read.
        ASSERT_TRUE(read.has_value()) << c.entry;
        // All four fields are checked in every case, which also shows that a bad key doesn't
        // disturb its neighbours.
        EXPECT_EQ(read->speed.value, 0.0f) << c.entry;
        EXPECT_TRUE(read->textureFileName.empty()) << c.entry;
        EXPECT_EQ(read->blendFunc, BlendFunc::premultiplied()) << c.entry;
        EXPECT_EQ(read->emitterType, ParticleEmitterType::Gravity) << c.entry;
        EXPECT_TRUE(log.has("petal.particles", c.logged)) << c.entry;
    }
}

TEST(ParticleSettings, PoolSizesAreClampedAndOtherRootsRefused) {
    test::LogCapture log;
    // 1e12 doesn't fit a 32-bit integer, and converting it directly would be undefined, so the
    // limit has to be applied while the value is still floating point.
    const auto huge =
        particleSettingsFromPlist(plistOf("<key>maxParticles</key><real>1e12</real>"), "big");
    ASSERT_TRUE(huge.has_value());
    EXPECT_EQ(huge->maxParticles, kMaxParticleCount);
    const auto negative =
        particleSettingsFromPlist(plistOf("<key>maxParticles</key><integer>-5</integer>"), "neg");
    ASSERT_TRUE(negative.has_value());
    // Negative counts are raised to 0, the lower end of the range, and don't fall back to the
    // default.
    EXPECT_EQ(negative->maxParticles, 0);
    // No particles means nothing to emit, whatever the lifespan.
    EXPECT_EQ(negative->emissionRate(), 0.0f);
    EXPECT_TRUE(log.has("petal.particles", "maxParticles -5 is out of 0..8192"));

    // Unlike a bad value, a root that isn't a dictionary gives no settings at all.
    EXPECT_FALSE(particleSettingsFromPlist(PlistValue::makeArray(), "list.plist").has_value());
    EXPECT_TRUE(log.has("petal.particles", "list.plist: the root is of type array"));

    log.clear();
    // Embedded image data is reported and skipped, and the settings are still returned.
    EXPECT_TRUE(particleSettingsFromPlist(
                    plistOf("<key>textureImageData</key><string>H4sIAAAA</string>"), "embedded")
                    .has_value());
    EXPECT_TRUE(log.has("petal.particles", "textureImageData is not read"));
}

TEST(ParticleSettings, EmissionRateNeedsAPositiveLifespan) {
    ParticleSettings s;
    s.maxParticles = 50;
    s.lifespan.value = 2.0f;
    // The rate is particles divided by lifespan: 50 over 2 seconds is 25 per second, which keeps
    // the pool full once the first particles start to expire.
    EXPECT_FLOAT_EQ(s.emissionRate(), 25.0f);
    // Dividing by this would give infinity, so the rate is defined as 0.
    s.lifespan.value = 0.0f;
    EXPECT_EQ(s.emissionRate(), 0.0f);
    // Plain division would give -50 particles per second; a negative lifespan is treated like
    // zero.
    s.lifespan.value = -1.0f;
    EXPECT_EQ(s.emissionRate(), 0.0f);
}

}  // namespace
}  // namespace petal
