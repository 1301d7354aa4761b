// Helpers for the first design screen's tests: plain coloured stand-ins of the real sizes for
// every picture Phase1 and the screens it leaves for show (one colour per role, so a pixel tells
// what covers it), and a fixture that starts Phase1 and drives it with taps, drags and the
// option panel's arrows.
#pragma once

#include <string>
#include <vector>

#include "design/OptionPanels.h"
#include "design/Phase1.h"
#include "design/Phase2.h"
#include "game/screen_test_support.h"
#include "petal/menu.h"
#include "petal/menu_item.h"

namespace game::test {

/// Colours of the design screen's pictures (the background and hand keep the menu screens').
inline constexpr petal::Color4B kSmallNailColor{250, 120, 200, 255};
inline constexpr petal::Color4B kMaskColor{255, 255, 255, 255};
inline constexpr petal::Color4B kRingColor{250, 210, 0, 255};
inline constexpr petal::Color4B kHintColor{20, 220, 60, 255};
inline constexpr petal::Color4B kBarColor{120, 60, 20, 255};
inline constexpr petal::Color4B kPanelColor{60, 200, 200, 255};
inline constexpr petal::Color4B kThumbColor{150, 0, 150, 255};
inline constexpr petal::Color4B kArtColor{0, 120, 60, 255};
inline constexpr petal::Color4B kPopupColor{255, 240, 200, 255};

/// Every picture of Phase1, and of the Phase2 and Design_Portrait it moves on to, at the sizes of
/// the asset pack.
inline std::vector<StandIn> phase1StandIns() {
    std::vector<StandIn> pictures = {
        {"zoom hint.png", 140, 140, kHintColor},
        {"Bottom_panel.png", 768, 180, kBarColor},
        {"Scroll_panel.png", 210, 720, kPanelColor},
        {"Scroll_panel_UP.png", 110, 56, kButtonColor},
        {"Scroll_panel_DOWN.png", 110, 56, kButtonColor},
        {"iron_zoom_panel_bg.png", 768, 1024, {0, 0, 0, 128}},
        {"Reset_popup.png", 560, 440, kPopupColor},
        {"Reset_yes.png", 150, 90, kButtonColor},
        {"Reset_no.png", 150, 90, kButtonColor},
        {"Setting_home.png", 110, 110, kButtonColor},
        {"Setting_prev.png", 110, 110, kButtonColor},
    };
    const auto numbered = [&pictures](const char* format, int count, int width, int height,
                                      petal::Color4B color) {
        for (int k = 1; k <= count; ++k) {
            char name[64];
            std::snprintf(name, sizeof name, format, k);
            pictures.push_back({name, width, height, color});
        }
    };
    numbered("nail_use_%d.png", 12, 300, 440, kMaskColor);
    numbered("nai_use_small_%d.png", 12, 60, 84, kSmallNailColor);
    numbered("nail_thumb_%d.png", 12, 60, 84, kSmallNailColor);
    numbered("hand_use_%d.png", 4, 680, 1100, kHandColor);
    numbered("phse2_finger-%d.png", 4, 440, 1230, kHandColor);
    numbered("use_ring-%d.png", 38, 92, 72, kRingColor);
    numbered("use_Radimate-nail-%d.png", 16, 500, 480, kArtColor);
    numbered("ph1_Bottom_btn_%d.png", 5, 116, 116, kButtonColor);
    numbered("Thumb_background-%d.png", 5, 120, 160, kThumbColor);
    numbered("hand_thumb_%d.png", 4, 150, 160, kThumbColor);
    numbered("ring_thumb_%d.png", 39, 140, 92, kThumbColor);
    numbered("thumb_radimate-nail-%d.png", 16, 150, 110, kThumbColor);
    return pictures;
}

/// A ScreenTest with Phase1's pictures written, which starts Phase1 and plays with its controls.
class Phase1Test : public ScreenTest {
  protected:
    // Design-unit places of the controls.
    static constexpr petal::Vec2 kHomeButton{650.0f, 850.0f};
    static constexpr petal::Vec2 kNextArrow{650.0f, 750.0f};
    static constexpr petal::Vec2 kUpArrow{125.0f, 917.0f};
    static constexpr petal::Vec2 kDownArrow{125.0f, 320.0f};
    static constexpr petal::Vec2 kResetYes{270.0f, 400.0f};
    static constexpr petal::Vec2 kResetNo{470.0f, 400.0f};
    static constexpr petal::Vec2 kCloseUpBackArrow{650.0f, 750.0f};
    static constexpr float kBottomButtonX[5] = {115.0f, 250.0f, 385.0f, 520.0f, 655.0f};
    /// Each finger's small nail and worn ring, 1-based by finger.
    static constexpr petal::Vec2 kSmallNails[6] = {{},         {293, 684}, {429, 766},
                                                   {532, 750}, {625, 689}, {672, 418}};
    static constexpr petal::Vec2 kFingerRings[6] = {{},         {294, 516}, {376, 524},
                                                    {453, 505}, {522, 475}, {578, 347}};

    void SetUp() override {
        ScreenTest::SetUp();
        writeStandIns(phase1StandIns());
    }

    /// Runs a new Phase1 as the first scene (or in place of the running one) and takes it.
    void startPhase1() {
        if (director().runningScene() == nullptr) {
            start(Phase1::scene());
        } else {
            ASSERT_TRUE(director().replaceScene(Phase1::scene()));
            director().mainLoopStep();
        }
        phase1_ = runningLayer<Phase1>();
        ASSERT_NE(phase1_, nullptr);
    }

    /// Taps the close-up's back arrow: the close-up photographs itself, is drawn once more while
    /// taking no input, and the next frame builds a new Phase1, which is taken.
    void leaveCloseUp() {
        ASSERT_NE(runningLayer<Phase2>(), nullptr);
        tap(kCloseUpBackArrow);
        ASSERT_NE(runningLayer<Phase2>(), nullptr) << "the first design screen waits a frame";
        ASSERT_TRUE(director().isSceneWaiting());
        director().mainLoopStep();
        phase1_ = runningLayer<Phase1>();
        ASSERT_NE(phase1_, nullptr);
    }

    /// Taps the next arrow: the screen photographs itself, is drawn once more while taking no
    /// input, and the next frame builds the portrait.
    void leaveForPortrait() {
        tap(kNextArrow);
        ASSERT_NE(runningLayer<Phase1>(), nullptr) << "the portrait waits a frame";
        ASSERT_TRUE(director().isSceneWaiting());
        director().mainLoopStep();
    }

    static petal::Vec2 bottomButton(int category) { return {kBottomButtonX[category - 1], 179.0f}; }
    /// Taps bottom button `category` (1 backgrounds .. 5 ready-made art).
    void openKind(int category) { tap(bottomButton(category)); }
    void pageUp(int times = 1) {
        for (int i = 0; i < times; ++i) {
            tap(kUpArrow);
        }
    }
    void pageDown() { tap(kDownArrow); }

    /// A finger down at `from`, moved over a few frames to `to` and, if `lift`, lifted there.
    void drag(petal::Vec2 from, petal::Vec2 to, bool lift = true) {
        director().queueTouch(petal::TouchPhase::Began, 1, viewPointFor(from));
        runFor(0.2);
        for (int step = 1; step <= 4; ++step) {
            const float t = static_cast<float>(step) / 4.0f;
            director().queueTouch(petal::TouchPhase::Moved, 1,
                                  viewPointFor(from + (to - from) * t));
            runFor(0.1);
        }
        if (lift) {
            liftAt(to);
        }
    }
    void liftAt(petal::Vec2 at) {
        director().queueTouch(petal::TouchPhase::Ended, 1, viewPointFor(at));
        director().mainLoopStep();
    }

    /// Where thumbnail `k` of `kind` shows in its panel (1-based), as OptionPanels places it.
    static petal::Vec2 place(PanelKind kind, int k) { return panelThumbnailPlace(kind, k); }

    /// The thumbnails of `kind` that can be seen and hit: inside the window at a scale above 0,
    /// as "k@y" texts.
    std::vector<std::string> shown(PanelKind kind) const {
        std::vector<std::string> texts;
        for (int k = 1; k <= panelKindSpec(kind).count; ++k) {
            const petal::Sprite* thumb = phase1_->panels().thumbnail(kind, k);
            if (thumb->position().x < 768.0f && thumb->scaleX() > 0.0f) {
                texts.push_back(std::to_string(k) + "@" +
                                std::to_string(static_cast<int>(thumb->position().y)));
            }
        }
        return texts;
    }

    /// The rings worn, finger by finger (selected_ring[1..5]).
    static std::vector<int> ringsWorn() {
        return {selected_ring[1], selected_ring[2], selected_ring[3], selected_ring[4],
                selected_ring[5]};
    }
    /// How often the analytics heard of the home screen since the last forgetCalls().
    size_t homeScreensEntered() const {
        size_t count = 0;
        for (const std::string& call : hostCalls()) {
            count += call == "sendScreen Tessaloo_HomeScreen";
        }
        return count;
    }

    Phase1* phase1_ = nullptr;
};

}  // namespace game::test
