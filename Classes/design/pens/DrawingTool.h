// DrawingTool.h - what every drawing tool is (the portrait screen's pens, the close-up nail's
// brush): a small unit that says how it stamps one point (a touch began) and one segment (a touch
// moved) into the screen's canvases, and how it dresses the screen's stamps for a colour.
//
// The screen owns the canvases and the stamps and hands them over in a StrokeKit; a tool keeps
// no node of its own (the sticker stamp makes one per tap and removes it again). Each call draws
// into each canvas it needs between one begin and one end (CanvasPass), so a touch event's stamps
// on one canvas go out in one draw call. Without a renderer (no GL context) the stamps are still
// placed and counted, and nothing is drawn.
//
// Adding a pen is adding a unit behind this interface; the screen's touch handlers only hand the
// events to the current tool.
#pragma once

#include "petal/color.h"
#include "petal/geometry.h"

namespace petal {
class Node;
class RenderTexture;
class Sprite;
}  // namespace petal

/// The screen's canvases and stamps a tool draws with (all owned by the screen; a screen leaves
/// null what its tools do not use, and a null canvas draws nothing).
struct StrokeKit {
    petal::RenderTexture* underCanvas = nullptr;  ///< lies under the main canvas
    petal::RenderTexture* mainCanvas = nullptr;   ///< pen lines and stickers
    petal::Sprite* brush = nullptr;               ///< the pens' stamp, into the main canvas
    petal::Sprite* halo = nullptr;    ///< the two-colour pen's faint stamp, into the under-canvas
    petal::Sprite* eraser = nullptr;  ///< clears both canvases under it
    petal::Node* layer = nullptr;     ///< where a sticker sprite lives while it is drawn
    float s = 1.0f;                   ///< the window's uniform factor (a sticker's scale)
};

/// Where a call can draw, per canvas, as boxes in the canvases' units (which are their pixels);
/// an empty box means the call leaves that canvas alone.
struct StrokeReach {
    petal::Rect under;
    petal::Rect main;
};

/// How many stamps a call laid into each canvas.
struct Stamped {
    int under = 0;
    int main = 0;

    friend bool operator==(const Stamped&, const Stamped&) = default;
};

class DrawingTool {
  public:
    virtual ~DrawingTool() = default;

    /// Gives the kit's stamps what this tool draws with in `colour`: called when the tool or one
    /// of its colours is chosen. Tools without a colour leave the stamps as they are.
    virtual void dress(StrokeKit& kit, petal::Color3B colour) const = 0;
    /// One dot at `at` (the layer's coordinates, which are the canvases' own).
    virtual Stamped stampPoint(StrokeKit& kit, petal::Vec2 at) = 0;
    /// The stamps of a move from `previous` to `current` (StrokePoints.h): one a unit up to
    /// `current`, the pens' from near `previous`; a segment of length 0 lays none.
    virtual Stamped stampSegment(StrokeKit& kit, petal::Vec2 previous, petal::Vec2 current) = 0;
    /// Where stampSegment from `previous` to `current` (or stampPoint at `current`, when the two
    /// are equal) can draw, asked before it draws: the brush on the main canvas unless the tool
    /// says otherwise. It may be larger than what is drawn, never smaller.
    virtual StrokeReach reach(const StrokeKit& kit, petal::Vec2 previous,
                              petal::Vec2 current) const;
};
