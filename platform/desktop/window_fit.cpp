#include "desktop/window_fit.h"

#include <algorithm>

namespace runner {
namespace {

constexpr float kScreenShare = 0.9f;

}  // namespace

WindowSize fitPortraitWindow(WindowSize usable) {
    if (usable.width <= 0 || usable.height <= 0) {
        return kPreferredWindow;
    }
    // Height in steps of 4 points so that the width (3/4 of it) is whole.
    const int byHeight = static_cast<int>(static_cast<float>(usable.height) * kScreenShare);
    const int byWidth = static_cast<int>(static_cast<float>(usable.width) * kScreenShare) * 4 / 3;
    int height = std::min({kPreferredWindow.height, byHeight, byWidth});
    height = std::max(height / 4 * 4, kSmallestWindow.height);
    return {height * 3 / 4, height};
}

petal::Vec2 windowPointToView(petal::Vec2 point, WindowSize window, WindowSize drawable) {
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
