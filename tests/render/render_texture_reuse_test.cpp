// Render textures reusing the GL storage of ones that are gone: which storage serves which, what a
// reused one shows, the bound on what is kept and how long, and a renderer or context that goes.
#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "gl_fixture.h"
#include "petal/autorelease_pool.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/runner/gl_context.h"
#include "petal/sprite.h"
#include "petal/texture.h"

namespace petal {
namespace {

using test::near;
using test::quadOver;

constexpr int kFrameSide = 64;  // the pool holds three pictures of this frame's size at most

// A context and renderer of its own: the pool's contents belong to one context.
class RenderTextureReuseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context_ =
            createHeadlessGlContext({.framePixelsWide = kFrameSide, .framePixelsHigh = kFrameSide});
        ASSERT_TRUE(context_) << "no headless GL context";
        renderer_ = Renderer::create(*context_);
        ASSERT_TRUE(renderer_);
    }
    void TearDown() override {
        AutoreleasePool::shared().drain();
        renderer_.reset();
        context_.reset();
    }

    // A render texture kept alive by the caller, and the GL texture it draws into.
    static RefPtr<RenderTexture> make(int side, uint32_t* name = nullptr) {
        RefPtr<RenderTexture> made(RenderTexture::create(side, side));
        EXPECT_TRUE(made);
        if (made && name != nullptr) {
            *name = made->texture()->bindableName();
        }
        return made;
    }
    // Lets go of `texture` (its sprite and texture with it).
    static void drop(RefPtr<RenderTexture>& texture) {
        texture.reset();
        AutoreleasePool::shared().drain();
    }
    // One frame with nothing in it, as the director runs them: betweenFrames first.
    void nextFrame() {
        renderer_->betweenFrames();
        ASSERT_TRUE(renderer_->beginFrame());
        renderer_->endFrame();
    }

    std::unique_ptr<GlContext> context_;
    std::unique_ptr<Renderer> renderer_;
};

// `texture`'s picture drawn texel for pixel at the frame's lower-left corner.
void show(RenderTexture& texture) {
    texture.setPosition({texture.pixelsWide() / 2.0f, texture.pixelsHigh() / 2.0f});
    texture.visit(*Renderer::current(), Affine::identity());
}

TEST_F(RenderTextureReuseTest, StorageBackInAFrameServesTheNextOfItsSizeFromTheNextFrameOn) {
    uint32_t first = 0;
    RefPtr<RenderTexture> a = make(16, &first);
    a->clear(1.0f, 0.0f, 0.0f, 1.0f);  // a picture with nothing in it is not drawn
    ASSERT_TRUE(renderer_->beginFrame());
    show(*a);
    renderer_->flush();  // drawings sent sample it: they are in flight till the frame is done
    drop(a);
    uint32_t sameFrame = 0;
    RefPtr<RenderTexture> b = make(16, &sameFrame);
    b->clear(0.0f, 1.0f, 0.0f, 1.0f);
    show(*b);
    renderer_->endFrame();
    EXPECT_NE(sameFrame, first) << "reused while drawings still sample it";
    EXPECT_EQ(renderer_->stats().syncCalls, 0);

    renderer_->betweenFrames();
    uint32_t otherSize = 0;
    RefPtr<RenderTexture> c = make(8, &otherSize);
    EXPECT_NE(otherSize, first);
    uint32_t next = 0;
    RefPtr<RenderTexture> d = make(16, &next);
    EXPECT_EQ(next, first);
    EXPECT_TRUE(glIsTexture(first));
}

TEST_F(RenderTextureReuseTest, NoTwoLiveRenderTexturesShareStorage) {
    std::vector<RefPtr<RenderTexture>> live;
    for (int i = 0; i < 3; ++i) {
        live.push_back(make(16));
    }
    drop(live[1]);
    nextFrame();
    std::set<uint32_t> names;
    for (int i = 0; i < 3; ++i) {
        live.push_back(make(16));  // one takes the storage that came back, two are new
    }
    for (const RefPtr<RenderTexture>& texture : live) {
        if (texture) {
            EXPECT_TRUE(names.insert(texture->texture()->bindableName()).second);
        }
    }
    EXPECT_EQ(names.size(), 5u);
}

// Storage that held an opaque picture, sampled nearest by then (drawn texel for pixel frame
// after frame), starts as new storage does: transparent, with nothing drawn, and sampled smoothly.
TEST_F(RenderTextureReuseTest, AReusedRenderTextureShowsWhatANewOneWould) {
    constexpr int kSide = 8;
    uint32_t used = 0;
    RefPtr<RenderTexture> old = make(kSide, &used);
    old->clear(1.0f, 0.0f, 0.0f, 1.0f);
    for (int frame = 0; frame <= Renderer::kExactFramesForNearest; ++frame) {
        renderer_->betweenFrames();
        ASSERT_TRUE(renderer_->beginFrame());
        show(*old);
        renderer_->endFrame();
    }
    drop(old);
    renderer_->betweenFrames();

    ASSERT_TRUE(renderer_->beginFrame());
    uint32_t reusedName = 0;
    RefPtr<RenderTexture> reused = make(kSide, &reusedName);
    ASSERT_EQ(reusedName, used);
    RefPtr<RenderTexture> fresh = make(kSide);
    EXPECT_EQ(reused->texture()->contentRect(), Texture::TexelRect{});
    // The same picture in both, then both drawn four times their size, where sampling shows.
    RefPtr<RenderTexture> shown[2];
    int i = 0;
    for (RenderTexture* texture : {reused.get(), fresh.get()}) {
        ASSERT_TRUE(texture->begin());
        Renderer::current()->drawColorQuad(quadOver({{0.0f, 0.0f}, {4.0f, 8.0f}}, {0, 0, 0, 255}),
                                           BlendFunc::replace());
        texture->end();
        shown[i] = make(4 * kSide);
        ASSERT_TRUE(shown[i]->begin());
        texture->setScale(4.0f);
        texture->setPosition({2.0f * kSide, 2.0f * kSide});
        texture->visit(*renderer_, Affine::identity());
        shown[i]->end();
        ++i;
    }
    renderer_->endFrame();
    EXPECT_EQ(renderer_->stats().syncCalls, 0);

    const Image picture = shown[0]->readImage();
    EXPECT_TRUE(test::samePixels(picture, shown[1]->readImage()));
    EXPECT_GT(picture.pixelAt(2 * kSide, kSide).a, 0) << "the black half";
    EXPECT_LT(picture.pixelAt(2 * kSide, kSide).a, 255) << "smooth over the edge";
    EXPECT_TRUE(near(picture.pixelAt(4 * kSide - 1, 0), {0, 0, 0, 0}, 0)) << "no old red";

    RefPtr<RenderTexture> cleared = make(kSide);
    cleared->clear(0.0f, 1.0f, 0.0f, 1.0f);
    drop(cleared);
    renderer_->betweenFrames();
    RefPtr<RenderTexture> again = make(kSide);
    const Image read = again->readImage();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            ASSERT_TRUE(near(read.pixelAt(x, y), {0, 0, 0, 0}, 0)) << x << ", " << y;
        }
    }
}

// A kept picture gives its render texture's storage back when it moves onto its plain texture.
TEST_F(RenderTextureReuseTest, AKeptPictureGivesItsStorageBack) {
    uint32_t drawnInto = 0;
    RefPtr<RenderTexture> kept = make(16, &drawnInto);
    kept->clear(0.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_TRUE(kept->keepPicture());
    renderer_->betweenFrames();  // moves it
    ASSERT_TRUE(kept->isKept());
    renderer_->betweenFrames();
    uint32_t next = 0;
    RefPtr<RenderTexture> other = make(16, &next);
    EXPECT_EQ(next, drawnInto);
    EXPECT_NE(kept->texture()->bindableName(), drawnInto);
    EXPECT_TRUE(near(other->readImage().pixelAt(3, 3), {0, 0, 0, 0}, 0));
    EXPECT_TRUE(near(kept->readImage().pixelAt(3, 3), {0, 0, 255, 255}, 0));
}

// At most three frame-sized pictures' bytes are kept, the storage back first going first; a
// picture larger than that is not kept at all; what waits goes at the second scene change.
TEST_F(RenderTextureReuseTest, WhatIsKeptIsBoundedInBytesAndInScenes) {
    std::vector<RefPtr<RenderTexture>> four;
    std::vector<uint32_t> names(4);
    for (uint32_t& name : names) {
        four.push_back(make(kFrameSide, &name));
    }
    uint32_t large = 0;
    RefPtr<RenderTexture> larger = make(kFrameSide * 2, &large);
    for (RefPtr<RenderTexture>& texture : four) {
        drop(texture);
    }
    drop(larger);
    EXPECT_FALSE(glIsTexture(names[0])) << "the fourth would pass the bound";
    EXPECT_FALSE(glIsTexture(large));
    for (size_t i = 1; i < names.size(); ++i) {
        EXPECT_TRUE(glIsTexture(names[i]));
    }
    nextFrame();

    // One taken and given back waits anew; the two that waited on go at the second change.
    uint32_t taken = 0;
    RefPtr<RenderTexture> again = make(kFrameSide, &taken);
    EXPECT_EQ(taken, names[3]) << "the one back last";
    renderer_->restoreSmoothSampling();  // another scene
    drop(again);
    nextFrame();
    renderer_->restoreSmoothSampling();
    EXPECT_FALSE(glIsTexture(names[1]));
    EXPECT_FALSE(glIsTexture(names[2]));
    EXPECT_TRUE(glIsTexture(names[3]));
    renderer_->restoreSmoothSampling();
    EXPECT_FALSE(glIsTexture(names[3]));
}

// Storage made ready ahead serves the render textures made next, at once and transparent, up to
// the count asked and within the bound; asking again while it waits makes no more.
TEST_F(RenderTextureReuseTest, StorageMadeReadyAheadServesTheNextRenderTextures) {
    EXPECT_EQ(RenderTexture::prepareStorage(kFrameSide, kFrameSide, 2), 2);
    EXPECT_EQ(RenderTexture::prepareStorage(kFrameSide, kFrameSide, 2), 0) << "two wait already";
    EXPECT_EQ(RenderTexture::prepareFrameStorage(5), 1) << "three frames' bytes at most";
    EXPECT_EQ(RenderTexture::prepareStorage(16, 16, 1), 0) << "nothing more fits";

    ASSERT_TRUE(renderer_->beginFrame());
    std::set<uint32_t> names;
    std::vector<RefPtr<RenderTexture>> made;
    for (int i = 0; i < 4; ++i) {
        uint32_t name = 0;
        made.push_back(make(kFrameSide, &name));
        names.insert(name);
    }
    renderer_->endFrame();
    EXPECT_EQ(RenderTexture::prepareFrameStorage(3), 3) << "the three made ready were taken";
    EXPECT_EQ(renderer_->stats().syncCalls, 0);
    EXPECT_EQ(names.size(), 4u) << "no two live render textures on one storage";
    for (const RefPtr<RenderTexture>& texture : made) {
        const Image picture = texture->readImage();
        EXPECT_TRUE(near(picture.pixelAt(kFrameSide / 2, kFrameSide / 2), {0, 0, 0, 0}, 0));
    }

    made.clear();
    AutoreleasePool::shared().drain();
    nextFrame();
    for (int change = 0; change < 2; ++change) {
        renderer_->restoreSmoothSampling();  // another scene
    }
    EXPECT_EQ(RenderTexture::prepareStorage(kFrameSide, kFrameSide, 1), 1)
        << "what waited went at the second scene change";
}

// A renderer that goes (the context lost and its state reloaded) takes what waits with it; the
// storage of a render texture that outlives it is deleted when released, not kept.
TEST_F(RenderTextureReuseTest, ARendererThatGoesTakesTheStorageWithIt) {
    uint32_t waiting = 0;
    uint32_t lent = 0;
    RefPtr<RenderTexture> gone = make(16, &waiting);
    RefPtr<RenderTexture> outliving = make(16, &lent);
    drop(gone);
    nextFrame();
    renderer_.reset();
    EXPECT_FALSE(glIsTexture(waiting));

    renderer_ = Renderer::create(*context_);
    ASSERT_TRUE(renderer_);
    drop(outliving);
    EXPECT_FALSE(glIsTexture(lent));
    nextFrame();
    uint32_t next = 0;
    RefPtr<RenderTexture> made = make(16, &next);
    EXPECT_NE(next, 0u);
    EXPECT_TRUE(glIsTexture(next));
}

}  // namespace
}  // namespace petal
