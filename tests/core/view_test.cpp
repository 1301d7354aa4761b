// The design area stretched over frames of any size (exact fit), and view-to-design conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "petal/view.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

struct ConversionCase {
    Size frame;
    Vec2 view;    // pixels from the top-left
    Vec2 design;  // units from the bottom-left
};

// x is multiplied by 768 / frame width; y is multiplied by 1024 / frame height and then taken from
// 1024, as the two origins lie at opposite edges. Points outside are not clamped: in a 480 x 800
// frame {-48, 900} gives -48 x 1.6 = -76.8 and 1024 - 900 x 1.28 = -128.
TEST(ViewTest, ExactFitMapsAnyFrameOntoTheDesignArea) {
    const ConversionCase cases[] = {
        {{1080.0f, 1920.0f}, {0.0f, 0.0f}, {0.0f, 1024.0f}},
        {{1080.0f, 1920.0f}, {1080.0f, 1920.0f}, {768.0f, 0.0f}},
        {{1080.0f, 1920.0f}, {540.0f, 960.0f}, {384.0f, 512.0f}},
        {{768.0f, 1024.0f}, {100.0f, 24.0f}, {100.0f, 1000.0f}},
        {{1536.0f, 1024.0f}, {1536.0f, 512.0f}, {768.0f, 512.0f}},  // x and y stretch apart
        {{480.0f, 800.0f}, {-48.0f, 900.0f}, {-76.8f, -128.0f}},    // outside the frame
    };
    for (const ConversionCase& c : cases) {
        View view;
        ASSERT_TRUE(view.setFrameSize(c.frame));
        ASSERT_TRUE(view.setDesignResolutionSize({768.0f, 1024.0f}, ResolutionPolicy::ExactFit));
        EXPECT_EQ(view.designSize(), (Size{768.0f, 1024.0f}));
        const Vec2 design = view.convertToDesign(c.view);
        EXPECT_NEAR(design.x, c.design.x, 1e-3f) << c.frame.width << "x" << c.frame.height;
        EXPECT_NEAR(design.y, c.design.y, 1e-3f) << c.frame.width << "x" << c.frame.height;
        // Converting back must return the starting point, which also catches a wrong scale or flip
        // in just one direction.
        const Vec2 back = view.convertToView(design);
        EXPECT_NEAR(back.x, c.view.x, 1e-3f);
        EXPECT_NEAR(back.y, c.view.y, 1e-3f);
    }
}

TEST(ViewTest, BadSizesAreRefusedAndConversionsNeverYieldNaN) {
    LogCapture log;
    View view;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(view.setFrameSize({0.0f, 100.0f}));
    EXPECT_FALSE(view.setFrameSize({nan, 100.0f}));
    EXPECT_FALSE(view.setDesignResolutionSize({768.0f, -1.0f}, ResolutionPolicy::ExactFit));
    EXPECT_FALSE(view.setDesignResolutionSize({inf, 1024.0f}, ResolutionPolicy::ExactFit));
    // Each refusal logs one line, for a zero, NaN, negative and infinite size in turn, and the
    // defaults stay in force, as the two checks below show.
    EXPECT_EQ(log.count("petal.view"), 4u);
    EXPECT_EQ(view.frameSize(), View::kDefaultFrameSize);
    EXPECT_EQ(view.designSize(), View::kDefaultFrameSize);  // no design set: the frame itself
    // An infinite result would pass; only NaN is ruled out, because it would spread unnoticed
    // through later arithmetic.
    for (const Vec2 p : {Vec2{nan, 1.0f}, Vec2{1.0f, inf}}) {
        const Vec2 design = view.convertToDesign(p);
        EXPECT_FALSE(std::isnan(design.x) || std::isnan(design.y));
    }
}

}  // namespace
}  // namespace petal::test
