// The drawing tools on real GL (the portrait's pens and the close-up nail's brush), each alone on
// a small pair of canvases: where a segment's stamps go, how many each tool lays and in how many
// draw calls, the chalk's seeded grain, the rainbow's steps, and the pixels the close-up brush,
// the two-colour pen, the eraser and a sticker leave.
#include <cmath>
#include <string>
#include <vector>

#include "design/pens/CloseUpBrush.h"
#include "design/pens/Eraser.h"
#include "design/pens/RainbowPen.h"
#include "design/pens/StickerStamp.h"
#include "design/pens/StrokePoints.h"
#include "design/pens/TintedPen.h"
#include "design/pens/TwoColourPen.h"
#include "game/game_test_support.h"
#include "petal/blend_func.h"
#include "petal/layer.h"
#include "petal/random_source.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"
#include "petal/sprite.h"
#include "render/gl_fixture.h"

namespace game::test {
namespace {

using petal::test::near;

constexpr int kCanvas = 200;
constexpr petal::Color4B kSticker7{20, 160, 60, 255};

TEST(StrokePoints, OneAUnitFromNearThePreviousPointToTheCurrentOne) {
    struct Case {
        petal::Vec2 previous;
        petal::Vec2 current;
        int points;
        petal::Vec2 first;
    };
    const Case cases[] = {
        {{10, 10}, {10, 10}, 0, {}},              // no length: nothing
        {{10, 10}, {10.5f, 10}, 1, {10.5f, 10}},  // under a unit: the current point only
        {{0, 0}, {100, 0}, 101, {0, 0}},          // a whole length starts on the previous
        {{0, 0}, {3, 4}, 6, {0, 0}},              // diagonal, 5 units
        {{0, 0}, {0, 2.5f}, 3, {0, 0.5f}},        // 2.5 units: the first half a unit in
    };
    for (const Case& c : cases) {
        std::vector<petal::Vec2> points;
        EXPECT_EQ(forEachStrokePoint(c.previous, c.current,
                                     [&](petal::Vec2 at) { points.push_back(at); }),
                  c.points);
        ASSERT_EQ(points.size(), static_cast<size_t>(c.points));
        if (points.empty()) {
            continue;
        }
        EXPECT_NEAR(points.front().x, c.first.x, 1e-4f);
        EXPECT_NEAR(points.front().y, c.first.y, 1e-4f);
        EXPECT_EQ(points.back(), c.current);
        for (size_t i = 1; i < points.size(); ++i) {
            const petal::Vec2 step = points[i] - points[i - 1];
            EXPECT_NEAR(std::hypot(step.x, step.y), 1.0f, 1e-4f);
        }
    }
}

// The close-up brush's stepping: the point near the previous one is left out, and a move of up
// to one unit has no points; the others are the plain rule's, to the bit.
TEST(StrokePoints, TheCloseUpSteppingLeavesOutThePreviousPointAndStillMoves) {
    struct Case {
        petal::Vec2 previous;
        petal::Vec2 current;
        int points;
    };
    const Case cases[] = {
        {{10, 10}, {10, 10}, 0},
        {{10, 10}, {10.5f, 10}, 0},  // no length, under a unit
        {{10, 10}, {11, 10}, 0},
        {{10, 10}, {10, 9}, 0},  // one unit exactly
        {{10, 10}, {11.5f, 10}, 1},
        {{0, 0}, {100, 0}, 100},  // on to the current point
        {{0, 0}, {3, 4}, 5},
        {{0, 0}, {0, 2.5f}, 2},              // diagonal, a fraction
        {{7.3f, 1.1f}, {-3.9f, 40.6f}, 41},  // 41.06 units
    };
    constexpr StrokeStepping kCloseUp = CloseUpBrush::kStepping;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current.x << "," << c.current.y);
        std::vector<petal::Vec2> plain;
        std::vector<petal::Vec2> closeUp;
        forEachStrokePoint(c.previous, c.current, [&](petal::Vec2 at) { plain.push_back(at); });
        EXPECT_EQ(
            forEachStrokePoint(
                c.previous, c.current, [&](petal::Vec2 at) { closeUp.push_back(at); }, kCloseUp),
            c.points);
        EXPECT_EQ(strokePointCount(c.previous, c.current, kCloseUp), c.points);
        ASSERT_EQ(closeUp.size(), static_cast<size_t>(c.points));
        if (closeUp.empty()) {
            continue;
        }
        EXPECT_EQ(closeUp, std::vector<petal::Vec2>(plain.end() - c.points, plain.end()));
        const petal::Vec2 gap = closeUp.front() - c.previous;
        EXPECT_GE(std::hypot(gap.x, gap.y), 1.0f - 1e-4f) << "a unit or more past the previous";
    }
}

TEST(RainbowSteps, GoesRoundTheWheelOneChannelAStepIn1530Steps) {
    struct Corner {
        int steps;
        petal::Color3B colour;
        int phase;
    };
    const Corner corners[] = {
        {1, {255, 0, 1}, 1},     {255, {255, 0, 255}, 2}, {510, {0, 0, 255}, 3},
        {765, {0, 255, 255}, 4}, {1020, {0, 255, 0}, 5},  {1275, {255, 255, 0}, 6},
        {1530, {255, 0, 0}, 1},  {1531, {255, 0, 1}, 1},
    };
    RainbowSteps steps;
    EXPECT_EQ(steps.colour(), (petal::Color3B{255, 0, 0}));
    int done = 0;
    for (const Corner& corner : corners) {
        petal::Color3B last{};
        for (; done < corner.steps; ++done) {
            last = steps.step();
        }
        SCOPED_TRACE(corner.steps);
        EXPECT_EQ(last, corner.colour);
        EXPECT_EQ(steps.phase(), corner.phase);
    }
}

class PortraitPensTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(petal::test::makeSharedGlCurrent());
        renderer_ = petal::test::SharedGl::get().renderer.get();
        writePicture("Pencil_Brush.png", 10, {255, 255, 255, 255});
        writePicture("HighLighter_Brush.png", 12, {255, 255, 255, 255});
        writePicture("Chalk_Brush.png", 8, {255, 255, 255, 255});
        writePicture("halo.png", 10, {255, 255, 255, 255});
        writePicture("Stickers (7).png", 30, kSticker7);

        under_.reset(petal::RenderTexture::create(kCanvas, kCanvas));
        main_.reset(petal::RenderTexture::create(kCanvas, kCanvas));
        brush_.reset(petal::Sprite::createWithFile("Pencil_Brush.png"));
        halo_.reset(petal::Sprite::createWithFile("halo.png"));
        halo_->setScale(3.0f);
        halo_->setOpacity(50);
        eraser_.reset(petal::Sprite::createWithFile("Pencil_Brush.png"));
        eraser_->setBlendFunc({petal::kBlendZero, petal::kBlendOneMinusSrcAlpha});
        layer_.reset(petal::Layer::create());
        ASSERT_TRUE(under_ && main_);
        kit_ = {under_.get(),  main_.get(),  brush_.get(), halo_.get(),
                eraser_.get(), layer_.get(), 1.0f};
    }
    void TearDown() override {
        petal::TextureCache::shared().removeAll();
        GameTest::TearDown();
    }

    void writePicture(const std::string& name, int side, petal::Color4B color) const {
        petal::Image image = petal::Image::blank(side, side);
        image.fill(color);
        ASSERT_TRUE(petal::savePngFile(image, assetRoot() + "/" + name));
    }
    /// A canvas's pixel at (x, y), y up.
    static petal::Color4B pixel(petal::RenderTexture* canvas, int x, int y) {
        return canvas->readImage().pixelAt(x, kCanvas - 1 - y);
    }
    /// Draw calls of `draw`.
    template <class Draw>
    int drawCallsOf(Draw&& draw) {
        renderer_->resetStats();
        draw();
        return renderer_->stats().drawCalls;
    }

    petal::Renderer* renderer_ = nullptr;
    petal::RefPtr<petal::RenderTexture> under_;
    petal::RefPtr<petal::RenderTexture> main_;
    petal::RefPtr<petal::Sprite> brush_;
    petal::RefPtr<petal::Sprite> halo_;
    petal::RefPtr<petal::Sprite> eraser_;
    petal::RefPtr<petal::Layer> layer_;
    StrokeKit kit_;
};

TEST_F(PortraitPensTest, EachPenLaysItsStampsOfAMoveInOneDrawCallPerCanvas) {
    petal::RandomSource grain(7);
    TintedPen pencil("Pencil_Brush.png");
    TintedPen highlighter("HighLighter_Brush.png");
    TwoColourPen twoColour;
    RainbowPen rainbow;
    Eraser eraser;
    CloseUpBrush closeUp;
    struct Case {
        const char* name;
        DrawingTool* tool;
        Stamped stamped;
        int drawCalls;
    };
    const Case cases[] = {
        {"pencil", &pencil, {0, 101}, 1},          {"highlighter", &highlighter, {0, 101}, 1},
        {"two-colour", &twoColour, {101, 101}, 2}, {"rainbow", &rainbow, {0, 101}, 1},
        {"eraser", &eraser, {101, 101}, 2},        {"close-up brush", &closeUp, {0, 100}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tool->dress(kit_, {200, 10, 10});
        Stamped stamped;
        EXPECT_EQ(drawCallsOf([&] {
                      stamped = c.tool->stampSegment(kit_, {50, 50}, {150, 50});
                  }),
                  c.drawCalls);
        EXPECT_EQ(stamped, c.stamped);
        EXPECT_FALSE(under_->isDrawing());
        EXPECT_FALSE(main_->isDrawing());
        EXPECT_EQ(c.tool->stampSegment(kit_, {80, 80}, {80, 80}), Stamped{});
    }
}

// The close-up brush paints moves only, from one unit past the previous point (which the move
// before stamped): a tap or a move of one unit leaves the canvas untouched, not even opened.
TEST_F(PortraitPensTest, CloseUpBrushStampsAMoveFromPastItsStartAndNeitherTapsNorStillMoves) {
    CloseUpBrush closeUp;
    brush_->setBlendFunc({petal::kBlendSrcAlpha, petal::kBlendOne});
    closeUp.dress(kit_, {200, 10, 10});
    EXPECT_EQ(brush_->color(), (petal::Color3B{200, 10, 10}));
    EXPECT_TRUE(brush_->blendFunc() ==
                (petal::BlendFunc{petal::kBlendOne, petal::kBlendOneMinusSrcAlpha}));

    renderer_->resetStats();
    EXPECT_EQ(closeUp.stampPoint(kit_, {100, 150}), Stamped{});
    EXPECT_EQ(closeUp.stampSegment(kit_, {100, 150}, {101, 150}), Stamped{});
    EXPECT_EQ(renderer_->stats().targetChanges, 0);
    EXPECT_EQ(pixel(main_.get(), 100, 150).a, 0);

    // The 10-unit brush from x = 51 to 60 covers 46..64; from 50 it would reach 45.
    EXPECT_EQ(closeUp.stampSegment(kit_, {50, 100}, {60, 100}), (Stamped{0, 10}));
    EXPECT_TRUE(near(pixel(main_.get(), 46, 100), {200, 10, 10, 255}, 1));
    EXPECT_TRUE(near(pixel(main_.get(), 64, 100), {200, 10, 10, 255}, 1));
    EXPECT_EQ(pixel(main_.get(), 45, 100).a, 0);
    EXPECT_EQ(pixel(main_.get(), 65, 100).a, 0);
}

TEST_F(PortraitPensTest, ChalkDrawsAboutHalfTheStampsOnOddDrawsOfItsSource) {
    petal::RandomSource grain(2024);
    TintedPen chalk("Chalk_Brush.png", &grain);
    chalk.dress(kit_, {255, 255, 255});
    const Stamped stamped = chalk.stampSegment(kit_, {50, 100}, {150, 100});

    petal::RandomSource replay(2024);
    int odd = 0;
    for (int i = 0; i < 101; ++i) {
        odd += replay.nextRand() % 2;
    }
    EXPECT_EQ(stamped, (Stamped{0, odd}));
    EXPECT_GT(odd, 30);
    EXPECT_LT(odd, 71);
    // A tap is a plain dot, drawing no number.
    const uint32_t next = petal::RandomSource(grain).nextUint32();
    EXPECT_EQ(chalk.stampPoint(kit_, {20, 20}), (Stamped{0, 1}));
    EXPECT_EQ(grain.nextUint32(), next);
}

TEST_F(PortraitPensTest, PensDressTheBrushWithTheirPictureAndColour) {
    TintedPen highlighter("HighLighter_Brush.png");
    highlighter.dress(kit_, {255, 0, 0});
    EXPECT_EQ(brush_->texture(), petal::TextureCache::shared().find("HighLighter_Brush.png"));
    EXPECT_EQ(brush_->color(), (petal::Color3B{255, 0, 0}));

    TwoColourPen twoColour;
    twoColour.dress(kit_, {0, 121, 255});
    EXPECT_EQ(brush_->texture(), petal::TextureCache::shared().find("Pencil_Brush.png"));
    EXPECT_EQ(brush_->color(), (petal::Color3B{255, 255, 255}));
    EXPECT_EQ(halo_->color(), (petal::Color3B{0, 121, 255}));

    // The rainbow and the eraser keep what the last pen set.
    RainbowPen rainbow;
    Eraser eraser;
    rainbow.dress(kit_, {1, 2, 3});
    eraser.dress(kit_, {1, 2, 3});
    EXPECT_EQ(brush_->color(), (petal::Color3B{255, 255, 255}));
}

TEST_F(PortraitPensTest, RainbowStepsOncePerStampOfAMoveAndNotOnATap) {
    RainbowPen rainbow;
    brush_->setColor({9, 9, 9});
    rainbow.stampPoint(kit_, {30, 30});
    EXPECT_EQ(brush_->color(), (petal::Color3B{9, 9, 9}));
    rainbow.stampSegment(kit_, {30, 30}, {40, 30});  // 11 stamps
    EXPECT_EQ(brush_->color(), (petal::Color3B{255, 0, 11}));
    // The first stamp went down before the first step, in the colour of then; the last one
    // (alone on the right edge) after ten steps.
    EXPECT_TRUE(near(pixel(main_.get(), 25, 30), {9, 9, 9, 255}, 1));
    EXPECT_TRUE(near(pixel(main_.get(), 44, 30), {255, 0, 10, 255}, 1));
}

TEST_F(PortraitPensTest, TwoColourTapLeavesAFaintColouredDiscUnderAWhiteCentre) {
    TwoColourPen twoColour;
    twoColour.dress(kit_, {0, 121, 255});
    EXPECT_EQ(twoColour.stampPoint(kit_, {100, 100}), (Stamped{1, 1}));

    EXPECT_TRUE(near(pixel(main_.get(), 100, 100), {255, 255, 255, 255}, 1));
    EXPECT_EQ(pixel(main_.get(), 110, 100).a, 0);                // the core is the brush's 10 units
    const petal::Color4B faint = pixel(under_.get(), 110, 100);  // the halo's 30 units
    EXPECT_NEAR(faint.a, 50, 2);
    EXPECT_TRUE(near(faint, {0, 121, 255, 50}, 3));
    EXPECT_EQ(pixel(under_.get(), 120, 100).a, 0);
}

TEST_F(PortraitPensTest, EraserClearsBothCanvasesAlongItsPathOnly) {
    under_->clear(1, 0, 0, 1);
    main_->clear(0, 1, 0, 1);
    Eraser eraser;
    EXPECT_EQ(eraser.stampPoint(kit_, {40, 40}), (Stamped{1, 1}));
    eraser.stampSegment(kit_, {60, 100}, {140, 100});
    for (const petal::Vec2 cleared : {petal::Vec2{40, 40}, {60, 100}, {100, 103}, {140, 96}}) {
        EXPECT_EQ(pixel(under_.get(), cleared.x, cleared.y).a, 0) << cleared.x;
        EXPECT_EQ(pixel(main_.get(), cleared.x, cleared.y).a, 0) << cleared.x;
    }
    EXPECT_TRUE(near(pixel(under_.get(), 100, 110), {255, 0, 0, 255}));
    EXPECT_TRUE(near(pixel(main_.get(), 100, 90), {0, 255, 0, 255}));
}

TEST_F(PortraitPensTest, StickerIsStampedOnceCentredAndLeavesNoNodeBehind) {
    StickerStamp stickers;
    stickers.setSticker(7);
    stickers.setSticker(25);  // not a sticker: ignored
    EXPECT_EQ(stickers.sticker(), 7);
    EXPECT_EQ(stickers.stampPoint(kit_, {100, 60}), (Stamped{0, 1}));
    EXPECT_EQ(stickers.stampSegment(kit_, {100, 60}, {150, 60}), Stamped{});
    EXPECT_TRUE(layer_->children().empty());
    EXPECT_TRUE(near(pixel(main_.get(), 86, 46), kSticker7));
    EXPECT_TRUE(near(pixel(main_.get(), 113, 73), kSticker7));
    EXPECT_EQ(pixel(main_.get(), 84, 60).a, 0);
    EXPECT_EQ(pixel(main_.get(), 116, 60).a, 0);
}

}  // namespace
}  // namespace game::test
