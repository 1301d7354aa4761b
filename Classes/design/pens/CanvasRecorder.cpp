#include "design/pens/CanvasRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "petal/texture.h"

namespace {

petal::PixelRect unite(petal::PixelRect a, petal::PixelRect b) {
    if (a.isEmpty()) {
        return b;
    }
    if (b.isEmpty()) {
        return a;
    }
    const int x0 = std::min(a.x, b.x);
    const int y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.width, b.x + b.width);
    const int y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

petal::PixelRect within(petal::PixelRect r, int wide, int high) {
    const int x0 = std::max(r.x, 0);
    const int y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, wide);
    const int y1 = std::min(r.y + r.height, high);
    return x1 > x0 && y1 > y0 ? petal::PixelRect{x0, y0, x1 - x0, y1 - y0} : petal::PixelRect{};
}

}  // namespace

void CanvasRecorder::begin() {
    recording_ = canvas_ != nullptr;
    reached_ = {};
    held_ = {};
    before_.clear();
    if (!recording_) {
        return;
    }
    const petal::Texture::TexelRect content = canvas_->texture()->contentRect();
    held_ = within({content.x, content.y, content.width, content.height}, canvas_->pixelsWide(),
                   canvas_->pixelsHigh());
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
    reached_ = unite(
        reached_, within({x0, y0, x1 - x0, y1 - y0}, canvas_->pixelsWide(), canvas_->pixelsHigh()));
}

std::optional<CanvasPatch> CanvasRecorder::end() {
    if (!recording_) {
        return std::nullopt;
    }
    recording_ = false;
    if (reached_.isEmpty()) {
        return std::nullopt;
    }
    const petal::PixelRect r = reached_;
    rows_.assign(static_cast<size_t>(r.width) * static_cast<size_t>(r.height) * 4u, 0);
    // What lies outside the part read back was clear; the part inside is copied row by row.
    const int x0 = std::max(r.x, held_.x);
    const int x1 = std::min(r.x + r.width, held_.x + held_.width);
    const int y0 = std::max(r.y, held_.y);
    const int y1 = std::min(r.y + r.height, held_.y + held_.height);
    if (!held_.isEmpty() && x1 > x0 && y1 > y0) {
        const size_t bytes = static_cast<size_t>(x1 - x0) * 4u;
        for (int y = y0; y < y1; ++y) {
            const size_t from =
                (static_cast<size_t>(y - held_.y) * static_cast<size_t>(held_.width) +
                 static_cast<size_t>(x0 - held_.x)) *
                4u;
            const size_t to = (static_cast<size_t>(y - r.y) * static_cast<size_t>(r.width) +
                               static_cast<size_t>(x0 - r.x)) *
                              4u;
            std::memcpy(rows_.data() + to, before_.data() + from, bytes);
        }
    }
    return CanvasPatch(canvas_, r, rows_);
}
