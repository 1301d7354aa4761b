// Sprites that cannot show (parked far off screen, scaled to 0, turned out of the window) are
// dropped before batching, and the director's frame figures say so; sprites partly inside still
// draw. Real GL (headless), one pixel per design unit.
#include <gtest/gtest.h>

#include "core/director_gl_fixture.h"
#include "core/runtime_fixture.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"
#include "petal/sprite.h"
#include "petal/texture.h"

namespace petal::test {
namespace {

constexpr Color4B kRed{255, 0, 0, 255};

class SpriteCullingTest : public DirectorGlTest {
  protected:
    // Runs one frame showing `sprite` alone and returns the frame read back.
    static Image frameWith(Sprite* sprite) {
        Director& director = Director::shared();
        Scene* scene = Scene::create();
        scene->addChild(sprite);
        director.runWithScene(scene);
        director.mainLoopStep();
        return Renderer::current()->readPixels();
    }
    static int redPixels(const Image& frame) {
        int count = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const Color4B p = frame.pixelAt(x, y);
                // A plain test, not near(): that one formats a message for every miss.
                count += p.r >= kRed.r - 8 && p.g <= 8 && p.b <= 8 && p.a >= kRed.a - 8 ? 1 : 0;
            }
        }
        return count;
    }
};

TEST_F(SpriteCullingTest, OnlySpritesThatCanShowAreDrawn) {
    struct Case {
        const char* name;
        Vec2 position;  // design units
        float scaleX, scaleY;
        float rotation;  // degrees, clockwise
        bool drawn;
        int redPixels;  // expected red pixels in the frame (the bar is 100 x 10 units)
    };
    const Case cases[] = {
        {"inside", {384, 512}, 1, 1, 0, true, 1000},
        {"parked far away", {1000000, 1000000}, 1, 1, 0, false, 0},
        {"parked far below", {384, -1000000}, 1, 1, 0, false, 0},
        {"scaled to 0", {384, 512}, 0, 0, 0, false, 0},
        {"flattened across", {384, 512}, 0, 1, 0, false, 0},
        {"partly inside on the left", {-40, 512}, 1, 1, 0, true, 100},      // x -90..10
        {"partly inside on the top", {384, 1020}, 1, 1, 0, true, 100 * 9},  // y 1015..1025
        {"turned out of the window", {-40, 512}, 1, 1, 90, false, 0},       // x -45..-35
        {"turned, inside", {384, 512}, 1, 1, 90, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::shared().end();  // the last case's scene (drains the pool: before making more)
        Sprite* bar = Sprite::createWithTexture(
            Texture::createWithImage(solidImage(100, 10, kRed), TextureFilter::Aliased));
        bar->setPosition(c.position);
        bar->setScaleX(c.scaleX);
        bar->setScaleY(c.scaleY);
        bar->setRotation(c.rotation);
        const Image frame = frameWith(bar);

        const FrameStats& stats = Director::shared().frameStats();
        EXPECT_EQ(stats.frame, Director::shared().frameCount());
        EXPECT_EQ(stats.render.spritesVisited, 1);
        EXPECT_EQ(stats.render.spritesDrawn, c.drawn ? 1 : 0);
        EXPECT_EQ(stats.render.quadsCulled, c.drawn ? 0 : 1);
        EXPECT_EQ(stats.render.drawCalls, c.drawn ? 1 : 0);
        EXPECT_EQ(stats.render.quads, c.drawn ? 1 : 0);
        EXPECT_NEAR(redPixels(frame), c.redPixels, c.redPixels / 20 + 1);
    }
}

// Stamps one sprite into a render texture on every update, as the painting screens do from
// their handlers.
class Stamper : public Node {
  public:
    static Stamper* create() { return createNode<Stamper>(); }
    RefPtr<RenderTexture> canvas;
    RefPtr<Sprite> stamp;
    void update(float /*dt*/) override {
        canvas->begin();
        stamp->visit(*Renderer::current(), Affine::identity());
        canvas->end();
    }
};

TEST_F(SpriteCullingTest, FiguresCoverRenderTexturesDrawnBeforeTheFramesPass) {
    Sprite* bar = Sprite::createWithTexture(
        Texture::createWithImage(solidImage(100, 10, kRed), TextureFilter::Aliased));
    bar->setPosition({384, 512});
    Director& director = Director::shared();
    Scene* scene = Scene::create();
    scene->addChild(bar);
    director.runWithScene(scene);
    director.mainLoopStep();
    const RenderStats plain = director.frameStats().render;
    EXPECT_EQ(plain.drawCalls, 1);

    Stamper* stamper = Stamper::create();
    stamper->canvas.reset(RenderTexture::create(16, 16));
    stamper->stamp.reset(Sprite::createWithTexture(
        Texture::createWithImage(solidImage(4, 4, kRed), TextureFilter::Aliased)));
    stamper->stamp->setPosition({8, 8});
    scene->addChild(stamper);
    stamper->scheduleUpdate();
    director.mainLoopStep();
    const FrameStats& stamped = director.frameStats();
    EXPECT_EQ(stamped.render.drawCalls, plain.drawCalls + 1);
    EXPECT_EQ(stamped.render.spritesDrawn, plain.spritesDrawn + 1);
    EXPECT_EQ(stamped.render.spritesVisited, plain.spritesVisited + 1);
    EXPECT_GT(stamped.gameMs, 0.0);
}

}  // namespace
}  // namespace petal::test
