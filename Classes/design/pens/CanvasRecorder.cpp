/*
 * Saves what a stroke is about to cover, so that the old pixels can be handed out as patches
 * afterwards. begin() copies the canvas's content into before_ and clears the tile flags, reach()
 * sets flags while the stroke runs, and end() cuts each flagged run out of before_. The copy is
 * taken once, so begin() has to precede the stroke's first drawing, and whatever is drawn without
 * a matching reach() is absent from the patches.
 */
#include "design/pens/CanvasRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "petal/texture.h"

namespace {

// Clips by edges rather than by sizes: {-5, 10, 20, 20} on a 100 x 100 canvas becomes {0, 10, 15,
// 20}. A rectangle wholly outside gives a default one, which callers test with isEmpty().
petal::PixelRect within(petal::PixelRect r, int wide, int high) {
    const int x0 = std::max(r.x, 0);
    const int y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, wide);
    const int y1 = std::min(r.y + r.height, high);
    return x1 > x0 && y1 > y0 ? petal::PixelRect{x0, y0, x1 - x0, y1 - y0} : petal::PixelRect{};
}

}  // namespace

CanvasRecorder::CanvasRecorder(petal::RenderTexture* canvas) : canvas_(canvas) {
    if (canvas_ != nullptr) {
        // Rounded up so that a partial tile at the edge has a flag too: 100 pixels make (100 + 31)
        // / 32 = 4 columns, the last 4 pixels wide.
        columns_ = (canvas_->pixelsWide() + kTile - 1) / kTile;
        rows_ = (canvas_->pixelsHigh() + kTile - 1) / kTile;
    }
}

void CanvasRecorder::begin() {
    recording_ = canvas_ != nullptr;
    reachedAny_ = false;
    held_ = {};
    before_.clear();
    if (!recording_) {
        return;
    }
    reached_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
    const petal::Texture::TexelRect content = canvas_->texture()->contentRect();
    held_ = within({content.x, content.y, content.width, content.height}, canvas_->pixelsWide(),
                   canvas_->pixelsHigh());
    // An empty held_ needs no read and recording goes on, the old state being clear. A failed read
    // must stop recording, or end() would pack wrong pixels as the old ones.
    if (!held_.isEmpty() && !canvas_->readPixelsIn(held_, before_)) {
        recording_ = false;
    }
}

// A pixel takes a stamp when its centre lies under the stamp's quad; one pixel more each way
// leaves room for rounding.
void CanvasRecorder::reach(petal::Rect area) {
    if (!recording_ || area.isEmpty()) {
        return;
    }
    const int x0 = static_cast<int>(std::floor(area.minX())) - 1;
    const int y0 = static_cast<int>(std::floor(area.minY())) - 1;
    const int x1 = static_cast<int>(std::ceil(area.maxX())) + 1;
    const int y1 = static_cast<int>(std::ceil(area.maxY())) + 1;
    const petal::PixelRect r =
        within({x0, y0, x1 - x0, y1 - y0}, canvas_->pixelsWide(), canvas_->pixelsHigh());
    if (r.isEmpty()) {
        return;
    }
    // The last pixel covered is r.x + r.width - 1. Without the -1, an area ending at x = 32 would
    // mark column 1 as well, and one ending at the canvas edge could index past the row's flags.
    for (int row = r.y / kTile; row <= (r.y + r.height - 1) / kTile; ++row) {
        for (int column = r.x / kTile; column <= (r.x + r.width - 1) / kTile; ++column) {
            reached_[static_cast<size_t>(row) * static_cast<size_t>(columns_) +
                     static_cast<size_t>(column)] = 1;
        }
    }
    reachedAny_ = true;
}

petal::PixelRect CanvasRecorder::tileRect(int column, int row, int columns) const {
    return within({column * kTile, row * kTile, columns * kTile, kTile}, canvas_->pixelsWide(),
                  canvas_->pixelsHigh());
}

// What lies outside the part read back was clear; the part inside is copied row by row.
void CanvasRecorder::copyHeld(petal::PixelRect r) {
    // Zero-filling for each run keeps the previous run's pixels out of the parts held_ does not
    // cover.
    pixels_.assign(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4u, 0);
    const int x0 = std::max(r.x, held_.x);
    const int x1 = std::min(r.x + r.width, held_.x + held_.width);
    const int y0 = std::max(r.y, held_.y);
    const int y1 = std::min(r.y + r.height, held_.y + held_.height);
    if (held_.isEmpty() || x1 <= x0 || y1 <= y0) {
        return;
    }
    const size_t bytes = static_cast<size_t>(x1 - x0) * 4u;
    for (int y = y0; y < y1; ++y) {
        // The same pixel has a different offset in each buffer, since each has its own origin and
        // row width.
        const size_t from = (static_cast<size_t>(y - held_.y) * static_cast<size_t>(held_.width) +
                             static_cast<size_t>(x0 - held_.x)) *
                            4u;
        const size_t to = (static_cast<size_t>(y - r.y) * static_cast<size_t>(r.width) +
                           static_cast<size_t>(x0 - r.x)) *
                          4u;
        std::memcpy(pixels_.data() + to, before_.data() + from, bytes);
    }
}

std::vector<CanvasPatch> CanvasRecorder::end() {
    std::vector<CanvasPatch> patches;
    if (!recording_) {
        return patches;
    }
    recording_ = false;
    for (int row = 0; reachedAny_ && row < rows_; ++row) {
        const uint8_t* flags = reached_.data() + static_cast<size_t>(row) * columns_;
        for (int column = 0; column < columns_;) {
            if (flags[column] == 0) {
                ++column;
                continue;
            }
            // Neighbouring flags share one patch: 0 1 1 0 1 gives a patch 64 pixels wide at column
            // 1 and one 32 wide at column 4, before clipping.
            int run = 1;
            while (column + run < columns_ && flags[column + run] != 0) {
                ++run;
            }
            const petal::PixelRect r = tileRect(column, row, run);
            copyHeld(r);
            patches.emplace_back(canvas_, r, pixels_);
            column += run;
        }
    }
    // Between strokes nothing of the canvas is held.
    std::vector<uint8_t>().swap(before_);
    // Swapping with an empty temporary gives up the capacity, which clear() would keep.
    std::vector<uint8_t>().swap(pixels_);
    return patches;
}
