// Clipping: the renderer's clip rectangles (scissor), and a scroll view drawing its content
// only inside its view rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "gl_fixture.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/scroll_view.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "support/log_capture.h"

namespace petal {
namespace {

using test::GlTest;
using test::quadOver;
using test::solidImage;

constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// Which columns of row `y` are painted, as a string of '#' and '.'.
std::string paintedColumns(const Image& image, int y) {
    std::string row;
    for (int x = 0; x < image.width(); ++x) {
        row += image.pixelAt(x, y).a > 127 ? '#' : '.';
    }
    return row;
}

class ClipTest : public GlTest {
  protected:
    // Draws a white quad over the whole 8 x 2 target inside `body`, which may push clips.
    template <class Body>
    Image drawWith(Body body) {
        RenderTexture* target = RenderTexture::create(8, 2);
        EXPECT_NE(target, nullptr);
        target->begin();
        body(*renderer_);
        target->end();
        return target->readImage();
    }
    void fill() { renderer_->drawColorQuad(quadOver({{0, 0}, {8, 2}}), BlendFunc::replace()); }
};

TEST_F(ClipTest, ClipsNestByIntersectionAndEndWithTheirPop) {
    const Image image = drawWith([&](Renderer& r) {
        ASSERT_TRUE(r.pushClipRect({{1, 0}, {5, 2}}));
        ASSERT_TRUE(r.pushClipRect({{3, 0}, {5, 2}}));
        fill();
        r.popClipRect();
        r.drawColorQuad(quadOver({{0, 0}, {8, 1}}, {255, 0, 0, 255}), BlendFunc::replace());
        r.popClipRect();
        EXPECT_EQ(r.clipDepth(), 0);
    });
    // Top row: white inside the inner clip 3..6 only; the bottom row then got red over the
    // outer clip 1..6.
    EXPECT_EQ(paintedColumns(image, 0), "...###..");
    EXPECT_EQ(paintedColumns(image, 1), ".#####..");
    EXPECT_EQ(image.pixelAt(1, 1), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(image.pixelAt(3, 0), kWhite);

    // After the last pop nothing is clipped.
    const Image after = drawWith([&](Renderer&) { fill(); });
    EXPECT_EQ(paintedColumns(after, 0), "########");
}

TEST_F(ClipTest, ClearFillsTheWholeTargetAndOtherTargetsAreNotClipped) {
    RenderTexture* inner = RenderTexture::create(8, 2);
    ASSERT_NE(inner, nullptr);
    const Image outer = drawWith([&](Renderer& r) {
        ASSERT_TRUE(r.pushClipRect({{0, 0}, {2, 2}}));
        r.clear({1, 1, 1, 1});
        // A render texture drawn into while a clip is in force on the outer target.
        inner->begin();
        inner->clear(0, 0, 0, 0);
        fill();
        inner->end();
        r.popClipRect();
    });
    EXPECT_EQ(paintedColumns(outer, 0), "########");
    EXPECT_EQ(paintedColumns(inner->readImage(), 0), "########");
}

TEST_F(ClipTest, EmptyOrOutsideClipsDrawNothingAndBadOnesAreRefused) {
    const Image image = drawWith([&](Renderer& r) {
        ASSERT_TRUE(r.pushClipRect({{20, 0}, {5, 2}}));
        fill();
        r.popClipRect();
        ASSERT_TRUE(r.pushClipRect({{2, 0}, {0, 2}}));
        fill();
        r.popClipRect();
    });
    EXPECT_EQ(paintedColumns(image, 0), "........");
    EXPECT_EQ(image.pixelAt(0, 0), kClear);

    test::LogCapture log;
    EXPECT_FALSE(renderer_->pushClipRect({{0, 0}, {std::nanf(""), 2}}));
    EXPECT_EQ(renderer_->clipDepth(), 0);
    renderer_->popClipRect();
    EXPECT_TRUE(log.has("petal.renderer", "pushClipRect: refused"));
    EXPECT_TRUE(log.has("petal.renderer", "popClipRect: no clip"));
}

TEST_F(ClipTest, ClipChangesAreCountedOnlyWhenTheScissorMoves) {
    RenderTexture* target = RenderTexture::create(8, 2);
    ASSERT_NE(target, nullptr);
    renderer_->resetStats();
    target->begin();
    renderer_->pushClipRect({{0, 0}, {4, 2}});
    fill();
    renderer_->popClipRect();
    renderer_->pushClipRect({{0, 0}, {4, 2}});
    fill();
    renderer_->popClipRect();
    fill();
    target->end();
    // Enabled once with its rectangle, kept for the second run, disabled for the last.
    EXPECT_EQ(renderer_->stats().clipChanges, 2);
    EXPECT_EQ(renderer_->stats().drawCalls, 3);
}

// Painted rows and columns of a picture as a box in units from the lower-left corner (empty box
// when nothing is painted).
Rect paintedBox(const Image& image) {
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelAt(x, y).a > 127) {
                const int up = image.height() - 1 - y;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, up);
                maxY = std::max(maxY, up);
            }
        }
    }
    if (maxX < 0) {
        return {};
    }
    return {{static_cast<float>(minX), static_cast<float>(minY)},
            {static_cast<float>(maxX - minX + 1), static_cast<float>(maxY - minY + 1)}};
}

TEST_F(ClipTest, AScrollViewDrawsItsContentOnlyInsideItsView) {
    Node* root = Node::create();
    ScrollView* view = ScrollView::create({20.0f, 20.0f});
    ASSERT_NE(view, nullptr);
    view->setPosition({10.0f, 10.0f});
    view->setContentSize({60.0f, 60.0f});
    Sprite* content =
        Sprite::createWithTexture(Texture::createWithImage(solidImage(60, 60, kWhite)));
    content->setAnchorPoint({0.0f, 0.0f});
    view->container()->addChild(content);
    root->addChild(view);

    auto draw = [&] {
        RenderTexture* target = RenderTexture::create(48, 48);
        target->begin();
        root->visit(*renderer_, Affine::identity());
        target->end();
        EXPECT_EQ(renderer_->clipDepth(), 0);
        return paintedBox(target->readImage());
    };
    EXPECT_EQ(draw(), (Rect{{10, 10}, {20, 20}}));
    view->setContentOffset({-25.0f, -5.0f});
    EXPECT_EQ(draw(), (Rect{{10, 10}, {20, 20}}));
    view->setContentOffset({15.0f, 0.0f});  // the content starts inside the view
    EXPECT_EQ(draw(), (Rect{{25, 10}, {5, 20}}));

    // A sibling drawn after the scroll view is not clipped.
    Sprite* after = Sprite::createWithTexture(Texture::createWithImage(solidImage(4, 4, kWhite)));
    after->setPosition({42.0f, 42.0f});
    root->addChild(after, 1);
    EXPECT_EQ(draw(), (Rect{{25, 10}, {19, 34}}));
    after->removeFromParent();

    view->setClippingToBounds(false);
    EXPECT_EQ(draw(), (Rect{{25, 10}, {23, 38}}));  // to the target's edges

    // Scaled with its parent, the clip scales too.
    view->setClippingToBounds(true);
    view->setContentOffset({0.0f, 0.0f});
    root->setScale(2.0f);
    EXPECT_EQ(draw(), (Rect{{20, 20}, {28, 28}}));  // 20..60 cut by the 48-pixel target
}

}  // namespace
}  // namespace petal
