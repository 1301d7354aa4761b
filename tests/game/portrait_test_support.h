// The portrait screen's fixture: stand-ins for its pictures (plain colours the pixel tests look
// for), a real GL context, where its buttons and grid items are tapped, and the canvases' pixels.
#pragma once

#include <string>

#include "design/Design_Portrait.h"
#include "game/screen_test_support.h"
#include "petal/render_texture.h"
#include "render/gl_fixture.h"

namespace game::test {

using Pen = Design_Portrait::Pen;

inline constexpr petal::Color4B kPhotoColor{90, 160, 90, 255};
inline constexpr petal::Vec2 kPaintButton{214.0f, 150.0f};
inline constexpr petal::Vec2 kStickerButton{384.0f, 150.0f};
inline constexpr petal::Vec2 kEraserButton{554.0f, 150.0f};
inline constexpr petal::Vec2 kPanelClose{690.0f, 825.0f};
inline constexpr petal::Vec2 kForward{650.0f, 850.0f};
inline constexpr petal::Vec2 kKnob{366.0f, 207.0f};

// The red part is ten times the sticker's number, so a pixel tells which sticker was stamped: 7
// gives 70. Numbers 1 to 24 give 10 to 240 and fit the byte; from 26 on the value would wrap.
inline petal::Color4B stickerColor(int n) {
    return {static_cast<uint8_t>(10 * n), 200, 100, 255};
}

// Colour item n of a pen, sticker thumbnail n: the panels' six-column grid.
inline petal::Vec2 gridPoint(int n) {
    // Items count from 1, hence the n - 1: item 6 ends the first row at x 610 and item 7 starts
    // the second at (160, 561). Item 19, the pencil's red, is at (160, 341).
    return {160.0f + 90.0f * static_cast<float>((n - 1) % 6),
            671.0f - 110.0f * static_cast<float>((n - 1) / 6)};
}

inline petal::Vec2 penPoint(Pen pen) {
    // The enum's own number is used as the column, so the order of Pen has to match the order of
    // the buttons on the panel: value 0 is at x 155 and value 1 at 265.
    return {155.0f + 110.0f * static_cast<float>(static_cast<int>(pen)), 840.0f};
}

class PortraitTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The context must be current before a portrait is built, because its canvases need GL.
        // The pictures below are written here too, ahead of any scene that loads them.
        ASSERT_TRUE(petal::test::makeSharedGlCurrent());
        const petal::Color4B white{255, 255, 255, 255};
        const petal::Color4B item{200, 180, 220, 255};
        const StandIn pictures[] = {
            {"Default.png", 768, 1024, kPhotoColor},
            {"Paint.png", 120, 120, item},
            {"Sticker.png", 120, 120, item},
            {"Eraser.png", 120, 120, item},
            {"particleTexture.png", 64, 64, white},
            {"Pencil_Brush.png", 40, 40, white},
            {"HighLighter_Brush.png", 40, 40, white},
            {"Chalk_Brush.png", 40, 40, white},
            {"Portrait_background.png", 700, 800, {250, 240, 250, 255}},
            {"btn_close.png", 80, 80, item},
            {"opacity-panel.png", 370, 56, item},
            {"opacity_button.png", 54, 54, item},
            {"RainbowPen_pen.png", 200, 200, item},
            {"Setting_prev.png", 110, 110, item},
            {"Undo.png", 64, 64, item},
        };
        writeStandIns(pictures);
        for (const char* pen :
             {"Main_Button_pencil1", "Main_Button_highlighter2", "Main_Button_CHalk3",
              "Main_Button_two_colour_pen4", "Main_Button_RainbowPen5"}) {
            writeColoredPicture(assetRoot() + "/" + pen + ".png", 100, 100, item);
        }
        for (int n = 1; n <= 24; ++n) {
            for (const char* kind : {"Pencil", "Highlighter", "Chalk", "TwoColor"}) {
                writeColoredPicture(
                    assetRoot() + "/" + kind + "_Color_" + std::to_string(n) + ".png", 84, 100,
                    item);
            }
            writeColoredPicture(assetRoot() + "/Stickers_Thumbs (" + std::to_string(n) + ").png",
                                84, 84, item);
            // Only the full-size stickers have their own colours; the thumbnails share one, so a
            // stickerColor pixel on a canvas cannot have come from a thumbnail.
            writeColoredPicture(assetRoot() + "/Stickers (" + std::to_string(n) + ").png", 150, 150,
                                stickerColor(n));
        }
    }

    void startPortrait() {
        start(Design_Portrait::scene());
        // A plain pointer to a layer that the running scene owns. After restartDirector it is
        // stale until this method runs again.
        portrait_ = runningLayer<Design_Portrait>();
        ASSERT_NE(portrait_, nullptr);
        ASSERT_NE(portrait_->mainCanvas(), nullptr);
        forgetCalls();
    }
    /// Taps and waits out the panel's slide.
    void tapAndSettle(petal::Vec2 at) {
        tap(at);
        runFor(1.1);
    }
    /// Opens the paint panel and chooses colour `colour` of `pen` (the panel then closes).
    void chooseColour(Pen pen, int colour) {
        tapAndSettle(kPaintButton);
        tap(penPoint(pen));
        // The colour items grow from almost nothing when their pen is first chosen; half a second
        // lets them reach full size, so that the tap on the grid hits one.
        runFor(0.5);
        tapAndSettle(gridPoint(colour));
    }
    void chooseSticker(int n) {
        tapAndSettle(kStickerButton);
        tapAndSettle(gridPoint(n));
    }
    /// A finger that lands and lifts without moving.
    void press(petal::Vec2 at) {
        // Both events are handled in one step of the main loop, with no move between them, so a
        // pen leaves a single dot.
        director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(at));
        director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(at));
        director().mainLoopStep();
    }
    static petal::Color4B pixel(petal::RenderTexture* canvas, petal::Vec2 at) {
        // Converts from y upwards to rows downwards: y 500 is row 523. The whole canvas is read
        // back for each pixel, and the point must lie within 768 by 1024.
        return canvas->readImage().pixelAt(static_cast<int>(at.x), 1023 - static_cast<int>(at.y));
    }
    petal::Color4B mainPixel(petal::Vec2 at) const { return pixel(portrait_->mainCanvas(), at); }
    petal::Color4B underPixel(petal::Vec2 at) const { return pixel(portrait_->underCanvas(), at); }

    Design_Portrait* portrait_ = nullptr;
};

}  // namespace game::test
