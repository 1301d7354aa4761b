// letterbox_frame.h - the game's frame inside a window of any shape.
//
// The game draws into an offscreen framebuffer the size of the design area (window_fit.h);
// show() paints the window black and copies that picture, pixel for pixel, into the area's
// place in the window's own framebuffer. The GL state the copy touches is put back as it was,
// so the renderer's idea of the bound program, buffers, texture and framebuffer stays true.
// Needs the window's GL context current while it is made, used and destroyed.
#pragma once

#include <cstdint>
#include <memory>

#include "desktop/window_fit.h"

namespace runner {

class LetterboxFrame {
  public:
    /// A frame for `area`; null (logged under "nailart.window") when GL cannot make one.
    static std::unique_ptr<LetterboxFrame> create(DesignArea area);
    ~LetterboxFrame();
    LetterboxFrame(const LetterboxFrame&) = delete;
    LetterboxFrame& operator=(const LetterboxFrame&) = delete;

    /// Moves the frame to `area` of the window, remaking the offscreen picture when its size
    /// changes; false (logged, unchanged) when it cannot be made.
    bool setArea(DesignArea area);
    const DesignArea& area() const { return area_; }
    /// The offscreen framebuffer the game draws into.
    uint32_t framebuffer() const { return framebuffer_; }
    /// Paints the window's framebuffer of `windowPixels`: bars, then the picture in the area.
    void show(WindowSize windowPixels);

  private:
    LetterboxFrame() = default;
    bool makeProgram();
    bool makeTarget(int wide, int high);

    DesignArea area_;
    uint32_t program_ = 0;
    uint32_t vertexBuffer_ = 0;
    uint32_t texture_ = 0;
    uint32_t framebuffer_ = 0;
};

}  // namespace runner
