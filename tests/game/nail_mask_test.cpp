// The nail cut and the polish mask on real GL, with small pictures whose pixels tell where every
// part of the result came from: quadrant colours for the cut's window into its picture, and a
// mask with opaque, half-transparent and clear parts for the hole, its rim and the scenery.
#include <string>

#include "design/Mask_For_Nail_Polish.h"
#include "design/NailCut.h"
#include "game/screen_test_support.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "render/gl_fixture.h"

namespace game::test {
namespace {

constexpr petal::Color4B kRed{255, 0, 0, 255};
constexpr petal::Color4B kGreen{0, 255, 0, 255};
constexpr petal::Color4B kBlue{0, 0, 255, 255};
constexpr petal::Color4B kWhite{255, 255, 255, 255};
constexpr petal::Color4B kClear{0, 0, 0, 0};
constexpr petal::Color4B kSky{40, 90, 200, 255};
constexpr petal::Color4B kSkin{240, 200, 170, 255};
constexpr petal::Vec2 kNailPlace{445.0f, 535.0f};
constexpr int kMaskWide = 40;
constexpr int kMaskHigh = 60;

// The mask: opaque, except a half-transparent column at x = 0 and a clear top-right corner
// pixel. Rows are top-down, as in the file.
petal::Image nailMask() {
    petal::Image mask = petal::Image::blank(kMaskWide, kMaskHigh);
    mask.fill(kWhite);
    for (int y = 0; y < kMaskHigh; ++y) {
        mask.setPixel(0, y, {255, 255, 255, 128});
    }
    mask.setPixel(kMaskWide - 1, 0, kClear);
    return mask;
}

class NailMaskTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        petal::test::SharedGl& gl = petal::test::SharedGl::get();
        ASSERT_TRUE(gl.context && gl.renderer) << "no headless GL context";
        ASSERT_TRUE(gl.context->makeCurrent());
    }

    void writePicture(const std::string& name, const petal::Image& image) {
        ASSERT_TRUE(petal::savePngFile(image, assetRoot() + "/" + name));
    }
    petal::Sprite* placed(const std::string& name, petal::Vec2 at) {
        petal::Sprite* sprite = petal::Sprite::createWithFile(name);
        sprite->setPosition(at);
        return sprite;
    }

    // `node` drawn over a window of `under`, as the frame would show it; rows top-down.
    static petal::Image drawnOver(petal::Node* node, petal::Color4B under) {
        petal::RenderTexture* window = petal::RenderTexture::create(768, 1024);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return {};
        }
        window->beginAndClear(under.r / 255.0f, under.g / 255.0f, under.b / 255.0f,
                              under.a / 255.0f);
        node->visit(*petal::Renderer::current(), petal::Affine::identity());
        window->end();
        return window->readImage();
    }
    // The pixel at design point (x, y) of a window picture.
    static petal::Color4B at(const petal::Image& window, float x, float y) {
        return window.pixelAt(static_cast<int>(x), 1023 - static_cast<int>(y));
    }
};

// A picture of four coloured quadrants meeting at the nail's place: the cut shows exactly the
// part under the mask, in the mask's alpha, and lands where the mask was.
TEST_F(NailMaskTest, CutShowsThePictureUnderTheMaskInItsOutline) {
    petal::Image quadrants = petal::Image::blank(768, 1024);
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 768; ++x) {
            const bool left = x < 445;
            const bool low = 1023 - y < 535;
            quadrants.setPixel(x, y, low ? (left ? kRed : kGreen) : (left ? kBlue : kWhite));
        }
    }
    writePicture("painted.png", quadrants);
    writePicture("nail_mask.png", nailMask());
    petal::Sprite* picture = placed("painted.png", {384.0f, 512.0f});
    petal::Sprite* mask = placed("nail_mask.png", kNailPlace);

    petal::Sprite* cut = maskedSpriteWithSprite(picture, mask, 0.0f, 0.0f);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->position(), kNailPlace);
    EXPECT_EQ(cut->contentSize(), (petal::Size{kMaskWide, kMaskHigh}));
    EXPECT_EQ(picture->position(), (petal::Vec2{384.0f, 512.0f}));
    EXPECT_EQ(mask->position(), kNailPlace);
    EXPECT_EQ(mask->blendFunc(), (petal::BlendFunc{petal::kBlendOne, petal::kBlendZero}));
    EXPECT_EQ(picture->blendFunc(), (petal::BlendFunc{petal::kBlendDstAlpha, petal::kBlendZero}));
    EXPECT_EQ(mask->texture()->filter(), petal::TextureFilter::Aliased);

    const petal::Image shown = drawnOver(cut, kClear);
    // The mask spans x 425..464 and y 505..564 in the window.
    struct Spot {
        const char* what;
        petal::Vec2 where;
        petal::Color4B color;
    };
    const Spot spots[] = {
        {"lower left", {430, 510}, kRed},       {"lower right", {460, 510}, kGreen},
        {"upper left", {430, 560}, kBlue},      {"upper right", {460, 560}, kWhite},
        {"clear corner", {464, 564}, kClear},   {"outside the mask", {420, 510}, kClear},
        {"above the mask", {430, 566}, kClear},
    };
    for (const Spot& s : spots) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(petal::test::near(at(shown, s.where.x, s.where.y), s.color, 2));
    }
    const petal::Color4B rim = at(shown, 425, 510);
    EXPECT_NEAR(rim.a, 128, 2) << "the soft edge keeps the mask's alpha";
    EXPECT_NEAR(rim.r, 255, 3) << "and the picture's colour";
}

// dx moves the window into the picture right, dy moves it down.
TEST_F(NailMaskTest, CutOffsetsMoveTheWindowIntoThePicture) {
    petal::Image stripe = petal::Image::blank(768, 1024);
    stripe.fill(kBlue);
    for (int y = 0; y < 1024; ++y) {
        for (int x = 460; x < 470; ++x) {
            stripe.setPixel(x, y, kRed);  // 35..44 units right of the mask's left edge
        }
    }
    writePicture("painted.png", stripe);
    writePicture("nail_mask.png", nailMask());
    petal::Sprite* picture = placed("painted.png", {384.0f, 512.0f});
    petal::Sprite* mask = placed("nail_mask.png", kNailPlace);

    petal::Sprite* cut = maskedSpriteWithSprite(picture, mask, 20.0f, 0.0f);
    const petal::Image shown = drawnOver(cut, kClear);
    EXPECT_TRUE(petal::test::near(at(shown, 440, 530), kRed, 2)) << "from 20 units further right";
    EXPECT_TRUE(petal::test::near(at(shown, 455, 530), kBlue, 2));

    petal::Image band = petal::Image::blank(768, 1024);
    band.fill(kBlue);
    for (int x = 0; x < 768; ++x) {
        for (int y = 1023 - 500; y > 1023 - 510; --y) {
            band.setPixel(x, y, kRed);  // rows 500..509 up, below the mask's bottom at 505
        }
    }
    petal::TextureCache::shared().removeAll();
    writePicture("painted.png", band);
    petal::Sprite* lower = placed("painted.png", {384.0f, 512.0f});
    const petal::Image down = drawnOver(
        maskedSpriteWithSprite(lower, placed("nail_mask.png", kNailPlace), 0.0f, 10.0f), kClear);
    EXPECT_TRUE(petal::test::near(at(down, 440, 512), kRed, 2)) << "from 10 units further down";
    EXPECT_TRUE(petal::test::near(at(down, 440, 525), kBlue, 2));
}

TEST_F(NailMaskTest, CutWithAMissingInputIsAnEmptySpriteAtTheMasksPlace) {
    writePicture("nail_mask.png", nailMask());
    petal::Sprite* mask = placed("nail_mask.png", kNailPlace);
    petal::Sprite* missing = placed("Nail_Painted3.png", {384.0f, 512.0f});

    petal::Sprite* cut = maskedSpriteWithSprite(missing, mask, 0.0f, 0.0f);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->texture(), nullptr);
    EXPECT_EQ(cut->position(), kNailPlace);
    EXPECT_EQ(mask->position(), kNailPlace);
    EXPECT_TRUE(log_.has(petal::LogLevel::Warning, "NailCut", {"empty"}));

    petal::Sprite* none = maskedSpriteWithSprite(nullptr, nullptr, 0.0f, 0.0f);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->texture(), nullptr);
}

// The polish mask over a red canvas: red shows through the hole, the scenery everywhere else,
// and half of each along the half-transparent rim.
TEST_F(NailMaskTest, PolishMaskLetsPaintShowOnlyThroughTheHole) {
    writePicture("scene_bg.png", petal::test::solidImage(768, 1024, kSky));
    writePicture("scene_hand.png", petal::test::solidImage(200, 300, kSkin));
    writePicture("nail_mask.png", nailMask());
    petal::Sprite* background = placed("scene_bg.png", {384.0f, 512.0f});
    petal::Sprite* hand = placed("scene_hand.png", kNailPlace);
    petal::Sprite* mask = placed("nail_mask.png", kNailPlace);

    Mask_For_Nail_Polish* polish =
        Mask_For_Nail_Polish::createMaskForObject(background, hand, mask);
    ASSERT_NE(polish, nullptr);
    EXPECT_EQ(mask->blendFunc(),
              (petal::BlendFunc{petal::kBlendZero, petal::kBlendOneMinusSrcAlpha}));
    ASSERT_NE(polish->getMasked(), nullptr);
    EXPECT_EQ(polish->getMasked()->sprite()->blendFunc(), petal::BlendFunc::straightAlpha());
    EXPECT_EQ(polish->getMasked()->position(), (petal::Vec2{384.0f, 512.0f}));
    polish->maskWithClear(0.0f, 0.0f, 0.0f, 0.0f);

    const petal::Image stored = polish->getMasked()->readImage();
    EXPECT_EQ(at(stored, 440, 530).a, 0) << "opaque mask: a hole";
    EXPECT_TRUE(petal::test::near(at(stored, 500, 530), kSkin, 1)) << "hand beside the nail";
    EXPECT_TRUE(petal::test::near(at(stored, 100, 100), kSky, 1)) << "background";
    EXPECT_NEAR(at(stored, 425, 530).a, 127, 2) << "the rim keeps half its alpha";

    const petal::Image shown = drawnOver(polish, kRed);
    EXPECT_TRUE(petal::test::near(at(shown, 440, 530), kRed, 2));
    EXPECT_TRUE(petal::test::near(at(shown, 464, 564), kSkin, 2)) << "clear corner of the mask";
    EXPECT_TRUE(petal::test::near(at(shown, 100, 100), kSky, 2));
    // Half paint, half skin along the rim. The window's own alpha blends too (0.5 x 0.5 + 0.5),
    // so its read-back colour is compared premultiplied; red is clamped there and left out.
    const petal::Color4B rim = at(shown, 425, 530);
    EXPECT_NEAR(rim.a, 191, 3);
    EXPECT_NEAR(rim.g * rim.a / 255, kSkin.g / 2, 4);
    EXPECT_NEAR(rim.b * rim.a / 255, kSkin.b / 2, 4);

    // Drawn once, the picture is kept from the next frame on: read and shown as before.
    petal::Renderer::current()->betweenFrames();
    ASSERT_TRUE(polish->getMasked()->isKept());
    EXPECT_TRUE(petal::test::samePixels(polish->getMasked()->readImage(), stored));
    EXPECT_TRUE(petal::test::samePixels(drawnOver(polish, kRed), shown));
    EXPECT_FALSE(polish->getMasked()->texture()->opaqueRects().empty()) << "the scenery";
}

// A mask as large as the window: all opaque leaves nothing of the scenery, all clear leaves all.
TEST_F(NailMaskTest, PolishMaskWithAWholeWindowMask) {
    writePicture("scene_bg.png", petal::test::solidImage(768, 1024, kSky));
    writePicture("scene_hand.png", petal::test::solidImage(200, 300, kSkin));
    struct Case {
        const char* what;
        petal::Color4B maskColor;
        petal::Color4B nailSpot;
        petal::Color4B corner;
    };
    const Case cases[] = {
        {"all opaque", kWhite, kClear, kClear},
        {"all clear", kClear, kSkin, kSky},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        petal::TextureCache::shared().removeAll();
        writePicture("nail_mask.png", petal::test::solidImage(768, 1024, c.maskColor));
        Mask_For_Nail_Polish* polish = Mask_For_Nail_Polish::createMaskForObject(
            placed("scene_bg.png", {384.0f, 512.0f}), placed("scene_hand.png", kNailPlace),
            placed("nail_mask.png", {384.0f, 512.0f}));
        polish->maskWithClear(0.0f, 0.0f, 0.0f, 0.0f);
        const petal::Image stored = polish->getMasked()->readImage();
        EXPECT_TRUE(petal::test::near(at(stored, 445, 535), c.nailSpot, 1));
        EXPECT_TRUE(petal::test::near(at(stored, 5, 1020), c.corner, 1));
    }
}

TEST_F(NailMaskTest, PolishMaskNamesAMissingObjectOrMask) {
    Mask_For_Nail_Polish* polish =
        Mask_For_Nail_Polish::createMaskForObject(nullptr, nullptr, nullptr);
    ASSERT_NE(polish, nullptr);
    EXPECT_TRUE(
        log_.has(petal::LogLevel::Error, "Mask_For_Nail_Polish", {"Invalid sprite for object"}));
    EXPECT_TRUE(
        log_.has(petal::LogLevel::Error, "Mask_For_Nail_Polish", {"Invalid sprite for mask"}));
    polish->maskWithClear(0.0f, 0.0f, 0.0f, 0.0f);  // draws the clear colour only
    EXPECT_EQ(at(polish->getMasked()->readImage(), 10, 10).a, 0);
}

TEST_F(NailMaskTest, SetMaskedKeepsTheNewTextureAndIgnoresTheSameOne) {
    const petal::RefPtr<Mask_For_Nail_Polish> polish(Mask_For_Nail_Polish::createMaskForObject(
        petal::Sprite::create(), nullptr, petal::Sprite::create()));
    petal::RenderTexture* first = polish->getMasked();
    polish->setMasked(first);
    EXPECT_EQ(polish->getMasked(), first);
    petal::RenderTexture* other = petal::RenderTexture::create(8, 8);
    polish->setMasked(other);
    petal::AutoreleasePool::shared().drain();
    EXPECT_EQ(polish->getMasked(), other) << "kept by the node past the frame";
    EXPECT_EQ(polish->getMasked()->pixelsWide(), 8);
}

}  // namespace
}  // namespace game::test
