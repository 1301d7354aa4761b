// Particle systems: a burst from a property list emits, draws in one call and then stops; stop,
// reset and auto-removal; where particles go; damaged files.
#include "petal/particle_system.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gl_fixture.h"
#include "petal/file_utils.h"
#include "petal/render_texture.h"
#include "petal/scheduler.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"
#include "support/log_capture.h"

namespace petal {
namespace {

using test::solidImage;

constexpr float kFrame = 1.0f / 60.0f;

class ParticleTest : public test::GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        ASSERT_TRUE(FileUtils::shared().setAssetRoot(TEST_DATA_DIR "/particles"));
        // A stand-in for the running scene: what is added below it is running.
        scene_.reset(Node::create());
        scene_->onEnter();
    }
    void TearDown() override {
        scene_->onExit();
        scene_->removeAllChildren();
        scene_.reset();
        TextureCache::discardShared();
        GlTest::TearDown();
    }

    // Steps the shared scheduler, as the director does each frame.
    static void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Scheduler::shared().update(kFrame);
        }
    }
    static void runSeconds(float seconds) {
        runFrames(static_cast<int>(std::ceil(seconds / kFrame)));
    }

    // Draws `node` alone into a `size` x `size` render texture; counts the draw calls.
    Image drawAlone(Node* node, int size = 128) {
        RenderTexture* target = RenderTexture::create(size, size);
        EXPECT_NE(target, nullptr);
        target->begin();
        renderer_->resetStats();
        node->visit(*renderer_, Affine::identity());
        renderer_->flush();
        drawCalls_ = renderer_->stats().drawCalls;
        target->end();
        return target->readImage();
    }

    // One white 4 x 4 particle that stands still for 10 s, born at the emitter's position.
    static ParticleSettings stillParticle() {
        ParticleSettings s;
        s.maxParticles = 1;
        s.lifespan = {10.0f, 0.0f};
        s.startSize = {4.0f, 0.0f};
        return s;
    }
    static Texture* whiteTexture() {
        return Texture::createWithImage(solidImage(4, 4, {255, 255, 255, 255}));
    }

    RefPtr<Node> scene_;
    int drawCalls_ = -1;
};

int paintedPixels(const Image& image) {
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            painted += image.pixelAt(x, y).a > 0 ? 1 : 0;
        }
    }
    return painted;
}

// Mean position of the painted pixels, in units from the lower-left corner.
Vec2 paintedCentre(const Image& image) {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelAt(x, y).a > 127) {
                sx += x + 0.5;
                sy += image.height() - y - 0.5;
                ++n;
            }
        }
    }
    return n == 0 ? Vec2{-1, -1} : Vec2{static_cast<float>(sx / n), static_cast<float>(sy / n)};
}

TEST_F(ParticleTest, ABurstFromAFileEmitsDrawsInOneCallAndThenStops) {
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->capacity(), 60);
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->position(), (Vec2{160.0f, 240.0f}));  // the file's source position
    ASSERT_NE(burst->texture(), nullptr);
    burst->setPosition({64.0f, 64.0f});

    // Not in the running scene: time does not reach it.
    runFrames(10);
    EXPECT_EQ(burst->particleCount(), 0);

    scene_->addChild(burst);
    runFrames(9);  // 0.15 s at 120 particles a second
    EXPECT_GE(burst->particleCount(), 17);
    EXPECT_LE(burst->particleCount(), 18);
    const Image drawn = drawAlone(burst);
    EXPECT_EQ(drawCalls_, 1);
    EXPECT_GT(paintedPixels(drawn), 100);
    const Vec2 centre = paintedCentre(drawn);
    EXPECT_NEAR(centre.x, 64.0f, 12.0f);
    EXPECT_NEAR(centre.y, 64.0f, 12.0f);

    // Duration 0.25 s, lifespans up to 0.6 s.
    runSeconds(0.25f - 9 * kFrame + 0.01f);
    EXPECT_FALSE(burst->isActive());
    EXPECT_GT(burst->particleCount(), 0);  // the last ones are still alive
    runSeconds(0.6f);
    EXPECT_EQ(burst->particleCount(), 0);
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(paintedPixels(drawAlone(burst)), 0);
    EXPECT_EQ(burst->parent(), scene_.get());  // stays unless asked to remove itself
}

TEST_F(ParticleTest, StopLetsParticlesFinishResetStartsOverAndAutoRemoveLeaves) {
    ParticleSystem* burst = ParticleSystem::create("burst.plist");
    scene_->addChild(burst);
    runFrames(6);
    const int alive = burst->particleCount();
    ASSERT_GT(alive, 0);

    burst->stop();
    EXPECT_FALSE(burst->isActive());
    runFrames(1);
    EXPECT_LE(burst->particleCount(), alive);  // nothing new
    runSeconds(0.7f);
    EXPECT_EQ(burst->particleCount(), 0);

    burst->reset();
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->elapsed(), 0.0f);
    runFrames(6);
    EXPECT_GT(burst->particleCount(), 0);
    burst->reset();  // removes the particles at once
    EXPECT_EQ(burst->particleCount(), 0);

    // Stopped before it ever emitted (as a screen keeps a burst ready), then replayed.
    burst->stop();
    runFrames(30);
    EXPECT_EQ(burst->particleCount(), 0);
    burst->reset();
    runFrames(3);
    EXPECT_GT(burst->particleCount(), 0);

    RefPtr<ParticleSystem> keep(burst);
    burst->setAutoRemoveOnFinish(true);
    runSeconds(1.0f);
    EXPECT_EQ(burst->parent(), nullptr);
    EXPECT_FALSE(burst->isRunning());
    EXPECT_FALSE(Scheduler::shared().isUpdateScheduled(burst));
}

TEST_F(ParticleTest, FreeParticlesStayInTheSceneRelativeOnesFollowTheEmitter) {
    Node* holder = Node::create();
    holder->setPosition({5.0f, 0.0f});  // births are placed through the whole tree
    scene_->addChild(holder);
    const struct {
        ParticlePositionType type;
        float wantX;
    } cases[] = {{ParticlePositionType::Free, 25.0f}, {ParticlePositionType::Relative, 65.0f}};
    for (const auto& c : cases) {
        ParticleSettings settings = stillParticle();
        settings.lifespan = {1.0f, 0.0f};  // one birth a second
        ParticleSystem* system = ParticleSystem::createWithSettings(settings, whiteTexture());
        system->setPositionType(c.type);
        system->setPosition({20.0f, 30.0f});
        holder->addChild(system);
        runFrames(61);
        ASSERT_EQ(system->particleCount(), 1);
        system->setPosition({60.0f, 30.0f});
        runFrames(1);
        const Vec2 centre = paintedCentre(drawAlone(scene_.get()));
        EXPECT_NEAR(centre.x, c.wantX, 0.6f) << static_cast<int>(c.type);
        EXPECT_NEAR(centre.y, 30.0f, 0.6f);
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, ParticlesMoveAsTheirEmitterTypeSays) {
    struct Case {
        const char* name;
        void (*configure)(ParticleSettings&);
        float seconds;
        Vec2 want;  // offset from the emitter
    };
    const Case cases[] = {
        {"speed along the angle",
         [](ParticleSettings& s) {
             s.speed = {40.0f, 0.0f};
             s.angle = {0.0f, 0.0f};
         },
         0.5f,
         {20.0f, 0.0f}},
        {"gravity",
         [](ParticleSettings& s) {
             s.gravity = {0.0f, -80.0f};
         },
         0.5f,
         {0.0f, -10.0f}},  // 80 * 0.5^2 / 2
        {"radial emitter at its radius",
         [](ParticleSettings& s) {
             s.emitterType = ParticleEmitterType::Radial;
             s.maxRadius = {20.0f, 0.0f};
             s.minRadius = {20.0f, 0.0f};
             s.angle = {90.0f, 0.0f};
         },
         0.1f,
         {0.0f, 20.0f}},
        {"radial emitter turning a quarter",
         [](ParticleSettings& s) {
             s.emitterType = ParticleEmitterType::Radial;
             s.lifespan = {2.0f, 0.0f};
             s.maxRadius = {20.0f, 0.0f};
             s.minRadius = {0.0f, 0.0f};
             s.rotatePerSecond = {90.0f, 0.0f};
         },
         1.0f,
         {0.0f, 10.0f}},  // turned 90 degrees, radius halfway from 20 to 0
    };
    for (const Case& c : cases) {
        ParticleSettings settings = stillParticle();
        settings.lifespan = {c.seconds + 1.0f, 0.0f};
        settings.maxParticles = 1;
        c.configure(settings);
        // Emit exactly at the start: rate = 1 / lifespan, so the first frame step must reach
        // one interval; give the first particle its whole life by stepping the system directly.
        ParticleSystem* system = ParticleSystem::createWithSettings(settings, whiteTexture());
        system->setPosition({64.0f, 64.0f});
        system->update(1.0f / settings.emissionRate());  // births the particle
        ASSERT_EQ(system->particleCount(), 1) << c.name;
        const int steps = static_cast<int>(std::lround(c.seconds / kFrame));
        for (int i = 0; i < steps; ++i) {
            system->update(kFrame);
        }
        const Vec2 centre = paintedCentre(drawAlone(system));
        EXPECT_NEAR(centre.x - 64.0f, c.want.x, 1.0f) << c.name;
        EXPECT_NEAR(centre.y - 64.0f, c.want.y, 1.0f) << c.name;
    }
}

TEST_F(ParticleTest, TheSameSeedReplaysTheSameBurst) {
    auto picture = [&](uint64_t seed) {
        ParticleSystem* burst = ParticleSystem::create("burst.plist");
        burst->setPosition({64.0f, 64.0f});
        burst->setRandomSeed(seed);
        for (int i = 0; i < 12; ++i) {
            burst->update(kFrame);
        }
        return drawAlone(burst);
    };
    EXPECT_EQ(picture(7), picture(7));
    EXPECT_NE(picture(7), picture(8));
}

TEST_F(ParticleTest, AFullPoolIsStillOneDrawCall) {
    ParticleSettings settings = stillParticle();
    settings.maxParticles = 2000;
    settings.positionVariance = {60.0f, 60.0f};
    ParticleSystem* system = ParticleSystem::createWithSettings(settings, whiteTexture());
    system->setPosition({64.0f, 64.0f});
    system->update(10.5f);  // 200 a second; the first ones are born and die within the step
    EXPECT_EQ(system->particleCount(), 2000);
    drawAlone(system);
    EXPECT_EQ(drawCalls_, 1);
    EXPECT_EQ(renderer_->stats().quads, 2000);
}

TEST_F(ParticleTest, DamagedOrMissingFilesGiveEmptyInactiveSystems) {
    for (const char* name :
         {"damaged.plist", "not_a_dictionary.plist", "absent.plist", "../particles/burst.plist"}) {
        test::LogCapture log;
        ParticleSystem* system = ParticleSystem::create(name);
        ASSERT_NE(system, nullptr) << name;
        EXPECT_EQ(system->capacity(), 0) << name;
        EXPECT_FALSE(system->isActive()) << name;
        EXPECT_TRUE(log.has("petal.particles", "the system is empty")) << name;
        system->reset();
        system->start();
        EXPECT_FALSE(system->isActive()) << name;
        scene_->addChild(system);
        runFrames(3);
        EXPECT_EQ(system->particleCount(), 0) << name;
        EXPECT_EQ(paintedPixels(drawAlone(system)), 0) << name;
        system->removeFromParent();
    }
}

TEST_F(ParticleTest, WithoutATextureOrOpacityNothingIsDrawnButParticlesLiveOn) {
    ParticleSystem* system = ParticleSystem::createWithSettings(stillParticle(), nullptr);
    system->update(10.0f);
    EXPECT_EQ(system->particleCount(), 1);
    EXPECT_EQ(paintedPixels(drawAlone(system)), 0);
    EXPECT_EQ(drawCalls_, 0);

    system->setTexture(whiteTexture());
    system->setPosition({10.0f, 10.0f});
    EXPECT_GT(paintedPixels(drawAlone(system)), 0);
    system->setOpacity(0);
    EXPECT_EQ(paintedPixels(drawAlone(system)), 0);
    system->update(std::nanf(""));  // ignored
    system->update(-1.0f);
    EXPECT_EQ(system->particleCount(), 1);
}

}  // namespace
}  // namespace petal
