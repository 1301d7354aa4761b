// CanvasRecorder.h - what one canvas held where a stroke drew, kept so the stroke can be taken
// back.
//
// When a stroke starts, before anything of it is drawn, the recorder reads back the part of the
// canvas that holds anything (its content rectangle; nothing at all for a clear canvas): one
// read-back a stroke, made while the queue holds no drawing of the stroke. Every call of the
// stroke first says where it can draw (reach); when the stroke ends, the pixels the canvas held
// in the box of all those places are packed into a CanvasPatch, transparent outside what was
// read. Only the box is kept, packed, never the canvas.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "design/pens/CanvasPatch.h"
#include "petal/geometry.h"
#include "petal/render_texture.h"

class CanvasRecorder {
  public:
    /// Records strokes on `canvas` (owned by the screen, outliving the recorder; null records
    /// nothing).
    explicit CanvasRecorder(petal::RenderTexture* canvas = nullptr) : canvas_(canvas) {}

    /// Starts a stroke: reads back what the canvas holds. Call before the stroke draws.
    void begin();
    /// The stroke is about to draw within `area` (the canvas's units, its pixels); an empty area
    /// adds nothing.
    void reach(petal::Rect area);
    /// Ends the stroke: its patch, or none when it reached no pixel (or was not begun).
    std::optional<CanvasPatch> end();
    bool isRecording() const { return recording_; }

    petal::RenderTexture* canvas() const { return canvas_; }
    /// Bytes held for the stroke under way (the read-back), reused from stroke to stroke.
    size_t scratchBytes() const { return before_.capacity() + rows_.capacity(); }

  private:
    petal::RenderTexture* canvas_ = nullptr;
    bool recording_ = false;
    petal::PixelRect held_;     // what was read back at the start
    petal::PixelRect reached_;  // where the stroke can have drawn so far
    std::vector<uint8_t> before_;
    std::vector<uint8_t> rows_;
};
