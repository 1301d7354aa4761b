// CanvasRecorder.h - what one canvas held where a stroke drew, kept so the stroke can be taken
// back.
//
// When a stroke starts, before anything of it is drawn, the recorder reads back the part of the
// canvas that holds anything (its content rectangle; nothing at all for a clear canvas): one
// read-back a stroke, made in the touch handler before the stroke's first stamp, so it waits for
// no drawing of the stroke. Every call of the stroke first says where it can draw (reach), which
// marks the tiles of kTile x kTile pixels it meets. When the stroke ends, the pixels the canvas
// held in the marked tiles (clear outside what was read back) are packed into patches, one for
// each run of marked tiles along a row of tiles, and the read-back is let go of. A stroke across
// the window keeps the band it drew through, never the canvas.
#pragma once

#include <cstdint>
#include <vector>

#include "design/pens/CanvasPatch.h"
#include "petal/geometry.h"
#include "petal/render_texture.h"

class CanvasRecorder {
  public:
    /// Side of the tiles a stroke's reach is kept in, in pixels.
    static constexpr int kTile = 32;

    /// Records strokes on `canvas` (owned by the screen, outliving the recorder; null records
    /// nothing).
    explicit CanvasRecorder(petal::RenderTexture* canvas = nullptr);

    /// Starts a stroke: reads back what the canvas holds. Call before the stroke draws.
    void begin();
    /// The stroke is about to draw within `area` (the canvas's units, its pixels); an empty area
    /// adds nothing.
    void reach(petal::Rect area);
    /// Ends the stroke: its patches (none when it reached no pixel or was not begun).
    std::vector<CanvasPatch> end();
    bool isRecording() const { return recording_; }

    petal::RenderTexture* canvas() const { return canvas_; }
    /// Bytes the stroke under way holds (its read-back); none between strokes.
    size_t heldBytes() const { return before_.capacity(); }

  private:
    petal::PixelRect tileRect(int column, int row, int columns) const;
    void copyHeld(petal::PixelRect rect);

    petal::RenderTexture* canvas_ = nullptr;
    int columns_ = 0;
    int rows_ = 0;
    bool recording_ = false;
    bool reachedAny_ = false;
    petal::PixelRect held_;         // what was read back at the start
    std::vector<uint8_t> reached_;  // one flag a tile, row by row from the bottom
    std::vector<uint8_t> before_;
    std::vector<uint8_t> pixels_;  // one run's pixels while it is packed
};
