// The desktop window's size for a screen, the game's 3:4 area in a window of any shape, and
// window events to view pixels of that area.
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

TEST(WindowFitTest, TheDesignAreaKeepsItsShapeBetweenBars) {
    const struct {
        WindowSize drawable;
        DesignArea area;
    } cases[] = {
        {{600, 800}, {0, 0, 600, 800}},       // the window's own shape: no bars
        {{1200, 800}, {300, 0, 600, 800}},    // landscape: bars left and right
        {{600, 1000}, {0, 100, 600, 800}},    // taller: bars above and below
        {{1280, 1024}, {256, 0, 768, 1024}},  // full screen on a 5:4 display
        {{1920, 1080}, {555, 0, 810, 1080}},  // full screen on a 16:9 display
        {{601, 800}, {0, 0, 600, 800}},       // an odd pixel over stays a bar
        {{301, 401}, {0, 0, 301, 401}},       // 3:4 to the nearest pixel
        {{1, 1}, {0, 0, 1, 1}},               // never empty
        {{0, 0}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        const DesignArea area = fitDesignArea(c.drawable);
        EXPECT_EQ(area, c.area) << c.drawable.width << "x" << c.drawable.height << " gave "
                                << area.x << "," << area.y << " " << area.width << "x"
                                << area.height;
    }
}

TEST(WindowFitTest, TouchesInTheBarsAreOutsideTheGame) {
    // A landscape window, 1200 x 800: the game fills x 300..899.
    const DesignArea area = fitDesignArea({1200, 800});
    const struct {
        petal::Vec2 drawable;
        bool inside;
        petal::Vec2 view;  // in the game's frame, when inside
    } cases[] = {
        {{299.5f, 400}, false, {}},    // left bar
        {{300, 400}, true, {0, 400}},  // the area's first column
        {{899.5f, 0}, true, {599.5f, 0}},
        {{900, 400}, false, {}},  // right bar
        {{600, 799.9f}, true, {300, 799.9f}},
        {{600, 800}, false, {}},  // below the window
        {{600, -0.5f}, false, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(area.contains(c.drawable), c.inside) << c.drawable.x << "," << c.drawable.y;
        if (c.inside) {
            EXPECT_EQ(area.toArea(c.drawable), c.view);
        }
    }
    // A HiDPI landscape window, 600 x 400 points over 1200 x 800 pixels: a click at the middle
    // of the window is the middle of the game's frame.
    const petal::Vec2 middle = windowPointToView({300, 200}, {600, 400}, {1200, 800});
    ASSERT_TRUE(area.contains(middle));
    EXPECT_EQ(area.toArea(middle), (petal::Vec2{300, 400}));
}

}  // namespace
}  // namespace runner
