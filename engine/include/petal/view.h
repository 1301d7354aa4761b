// petal/view.h - the frame (the window or surface, in pixels) and the design area shown on it.
//
// The game lays itself out in design units (y up, origin at the lower-left corner). The view
// maps the design area onto the frame by a resolution policy; the only one is exact fit: the
// design area is stretched over the whole frame, independently in x and y, with no borders and
// no cropping. View points are pixels from the frame's top-left corner, y down, as touch events
// arrive from the host. Conversions never yield NaN.
//
// The view does not draw or own a GL context. The shared view is the one place the design size
// lives: the director shows it (Director::view()) and hands designSize() to the renderer when it
// begins a frame, so pictures and touches share one mapping (the renderer reads the frame's
// pixels from its context), and window-sized layers, menus and transitions take their size from
// it. Until a design resolution is set, the design area equals the frame size. The engine knows
// no game's numbers: the host sets the frame size and the game its design resolution at launch.
#pragma once

#include "petal/geometry.h"

namespace petal {

/// How the design area is fitted to the frame.
enum class ResolutionPolicy {
    ExactFit,  ///< stretch to the whole frame, x and y independently
};

class View {
  public:
    /// Frame size before the host sets one, in pixels (a neutral placeholder, not a game's).
    static constexpr Size kDefaultFrameSize{640.0f, 480.0f};

    /// The view the director shows (never destroyed).
    static View& shared();

    /// Sets the frame size in pixels (both > 0 and finite); false (logged, unchanged) otherwise.
    bool setFrameSize(Size pixels);
    Size frameSize() const { return frameSize_; }

    /// Sets the design area in units (both > 0 and finite) and the policy; false (logged,
    /// unchanged) otherwise.
    bool setDesignResolutionSize(Size units, ResolutionPolicy policy);
    /// The design area in units: the window size the game sees.
    Size designSize() const { return hasDesign_ ? designSize_ : frameSize_; }
    ResolutionPolicy policy() const { return policy_; }

    /// Pixels per design unit across (x) and up (y).
    float scaleX() const { return frameSize_.width / designSize().width; }
    float scaleY() const { return frameSize_.height / designSize().height; }

    /// A view point (pixels from the top-left, y down) in design units (from the lower-left, y
    /// up). Non-finite input gives (0, 0).
    Vec2 convertToDesign(Vec2 viewPoint) const;
    /// The inverse of convertToDesign.
    Vec2 convertToView(Vec2 designPoint) const;

    /// Back to the default frame size and no design resolution.
    void reset();

  private:
    Size frameSize_ = kDefaultFrameSize;
    Size designSize_ = kDefaultFrameSize;
    bool hasDesign_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace petal
