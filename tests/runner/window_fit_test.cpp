// The desktop window's size for a screen, and window events to view pixels.
#include <gtest/gtest.h>

#include "desktop/window_fit.h"

namespace runner {
namespace {

TEST(WindowFitTest, PortraitThreeByFourThatFits) {
    const struct {
        WindowSize usable;
        WindowSize window;
    } cases[] = {
        {{1920, 1050}, {600, 800}},  // room enough: the preferred size
        {{1366, 728}, {489, 652}},   // 90 % of a short screen's height, 3:4
        {{600, 1024}, {540, 720}},   // a narrow portrait screen: 90 % of its width
        {{200, 200}, {240, 320}},    // never below the smallest window
        {{0, 0}, {600, 800}},        // unknown screen
    };
    for (const auto& c : cases) {
        const WindowSize window = fitPortraitWindow(c.usable);
        EXPECT_EQ(window, c.window) << c.usable.width << "x" << c.usable.height;
        EXPECT_EQ(window.width * 4, window.height * 3);
    }
}

TEST(WindowFitTest, EventsBecomeDrawablePixels) {
    // A HiDPI window: 600 x 800 points over 1200 x 1600 pixels.
    EXPECT_EQ(windowPointToView({300, 200}, {600, 800}, {1200, 1600}), (petal::Vec2{600, 400}));
    EXPECT_EQ(windowPointToView({10, 20}, {600, 800}, {600, 800}), (petal::Vec2{10, 20}));
    EXPECT_EQ(windowPointToView({10, 20}, {0, 0}, {600, 800}), (petal::Vec2{10, 20}));
    EXPECT_EQ(fractionToView({0.5f, 0.25f}, {600, 800}), (petal::Vec2{300, 200}));
}

}  // namespace
}  // namespace runner
