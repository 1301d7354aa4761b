// window_fit.h - the desktop window's size and the mapping of its events to view pixels.
//
// The window is portrait with the design area's 3:4 shape: 600 x 800 when the screen allows,
// else the largest 3:4 size within 90 % of the screen's usable area, never below 240 x 320.
// Mouse events arrive in window coordinates (points), touch events as fractions of the window;
// both become view pixels of the drawable (the GL frame), y down, which is what the director
// queues. On a HiDPI screen the drawable has more pixels than the window has points.
//
// However the window is shaped, the game is drawn in the largest 3:4 area that fits in the
// middle of the drawable, with black bars beside it (or above and below); the area is the
// game's frame, so view pixels are counted from its top-left corner, and a touch that starts
// in a bar is not the game's.
#pragma once

#include "petal/geometry.h"

namespace runner {

/// A window size in points.
struct WindowSize {
    int width = 0;
    int height = 0;

    bool operator==(const WindowSize&) const = default;
};

/// Largest window, in points, of the default size.
inline constexpr WindowSize kPreferredWindow{600, 800};
/// Smallest window, in points.
inline constexpr WindowSize kSmallestWindow{240, 320};

/// Where the game is drawn in a drawable: pixels from its top-left corner, y down.
struct DesignArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const DesignArea&) const = default;
    /// True when `point` (drawable pixels) lies inside.
    bool contains(petal::Vec2 point) const;
    /// `point` in drawable pixels as view pixels of the area (its frame).
    petal::Vec2 toArea(petal::Vec2 point) const;
};

/// The largest area of the design area's 3:4 shape centred in `drawable` (at least 1 x 1).
DesignArea fitDesignArea(WindowSize drawable);

/// The window for a screen whose usable area is `usable` points (0 or less: unknown, giving
/// the preferred size).
WindowSize fitPortraitWindow(WindowSize usable);

/// A mouse point in window points as view pixels of a drawable of `drawable` pixels.
petal::Vec2 windowPointToView(petal::Vec2 point, WindowSize window, WindowSize drawable);
/// A touch point given as fractions 0..1 of the window as view pixels of `drawable`.
petal::Vec2 fractionToView(petal::Vec2 fraction, WindowSize drawable);

}  // namespace runner
