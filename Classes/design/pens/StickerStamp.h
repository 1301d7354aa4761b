// StickerStamp.h - a tap stamps the current sticker, "Stickers (%d).png", centred on it into the
// main canvas; it then belongs to the picture (the eraser rubs it out, pens draw over it). Moves
// stamp nothing.
#pragma once

#include "design/pens/DrawingTool.h"

class StickerStamp : public DrawingTool {
  public:
    static constexpr int kStickers = 24;

    void dress(StrokeKit&, petal::Color3B) const override {}
    /// A sprite of the current sticker at `at`, scale s, added to the kit's layer, drawn once
    /// into the main canvas, hidden and removed again.
    Stamped stampPoint(StrokeKit& kit, petal::Vec2 at) override;
    Stamped stampSegment(StrokeKit&, petal::Vec2, petal::Vec2) override { return {}; }
    /// The sticker's box at `current` on the main canvas.
    StrokeReach reach(const StrokeKit& kit, petal::Vec2 previous,
                      petal::Vec2 current) const override;

    /// 1..24; others are ignored.
    void setSticker(int sticker);
    int sticker() const { return sticker_; }

  private:
    int sticker_ = 1;
};
