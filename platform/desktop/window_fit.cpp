/*
 * Sizes the window and the game's area in whole pixels, and scales input points to the drawable. A
 * point first goes through windowPointToView() or fractionToView(); contains() and toArea() then
 * work on the drawable pixels that result.
 */
#include "desktop/window_fit.h"

#include <algorithm>

namespace runner {
namespace {

constexpr float kScreenShare = 0.9f;
// The design area's shape: 768 x 1024.
constexpr int kShapeWide = 3;
constexpr int kShapeHigh = 4;

}  // namespace

// The right and bottom edges are outside: an area at x 370 that is 540 wide holds 370 up to, but
// not including, 910.
bool DesignArea::contains(petal::Vec2 point) const {
    return point.x >= static_cast<float>(x) && point.y >= static_cast<float>(y) &&
           point.x < static_cast<float>(x + width) && point.y < static_cast<float>(y + height);
}

petal::Vec2 DesignArea::toArea(petal::Vec2 point) const {
    return {point.x - static_cast<float>(x), point.y - static_cast<float>(y)};
}

DesignArea fitDesignArea(WindowSize drawable) {
    const int wide = std::max(drawable.width, 1);
    const int high = std::max(drawable.height, 1);
    DesignArea area;
    // Cross-multiplying compares the shapes without rounding. A 1280 x 720 drawable gives 5120 >=
    // 2160, so the area is 540 x 720 at x 370; 600 x 1000 gives 2400 < 3000, so it is 600 x 800 at
    // y 100.
    if (static_cast<long>(wide) * kShapeHigh >= static_cast<long>(high) * kShapeWide) {
        area.height = high;  // wider than 3:4: bars left and right
        area.width = std::max(
            1,
            static_cast<int>((static_cast<long>(high) * kShapeWide + kShapeHigh / 2) / kShapeHigh));
    } else {
        area.width = wide;  // taller: bars above and below
        area.height = std::max(
            1,
            static_cast<int>((static_cast<long>(wide) * kShapeHigh + kShapeWide / 2) / kShapeWide));
    }
    area.x = (wide - area.width) / 2;
    area.y = (high - area.height) / 2;
    return area;
}

WindowSize fitPortraitWindow(WindowSize usable) {
    if (usable.width <= 0 || usable.height <= 0) {
        return kPreferredWindow;
    }
    // Height in steps of 4 points so that the width (3/4 of it) is whole.
    const int byHeight = static_cast<int>(static_cast<float>(usable.height) * kScreenShare);
    // The height that 90 % of the usable width allows.
    const int byWidth = static_cast<int>(static_cast<float>(usable.width) * kScreenShare) * 4 / 3;
    int height = std::min({kPreferredWindow.height, byHeight, byWidth});
    // For 1366 x 768 usable, byHeight 691 is the smallest; it drops to 688 and the width is 516.
    height = std::max(height / 4 * 4, kSmallestWindow.height);
    return {height * 3 / 4, height};
}

petal::Vec2 windowPointToView(petal::Vec2 point, WindowSize window, WindowSize drawable) {
    // Avoids dividing by zero while the window has no size.
    if (window.width <= 0 || window.height <= 0) {
        return point;
    }
    return {point.x * static_cast<float>(drawable.width) / static_cast<float>(window.width),
            point.y * static_cast<float>(drawable.height) / static_cast<float>(window.height)};
}

petal::Vec2 fractionToView(petal::Vec2 fraction, WindowSize drawable) {
    return {fraction.x * static_cast<float>(drawable.width),
            fraction.y * static_cast<float>(drawable.height)};
}

}  // namespace runner
