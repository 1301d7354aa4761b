// The second design screen's fixture: stand-ins for its pictures (real sizes of the asset pack,
// plain colours the pixel tests look for), a real GL context, the finger to paint, and input
// through the director: taps, strokes one frame per move, list items scrolled into view.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "design/Phase2.h"
#include "game/screen_test_support.h"
#include "helpers/ZukNavigation.h"
#include "petal/menu_item.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/scroll_view.h"
#include "render/gl_fixture.h"
#include "state/NailDesignState.h"

namespace game::test {

inline constexpr petal::Color4B kClear{0, 0, 0, 0};
inline constexpr petal::Color4B kWhite{255, 255, 255, 255};
inline constexpr petal::Color4B kCanvasColor{90, 160, 60, 255};  // "i5_background-1.png"
inline constexpr petal::Color4B kBrushStart{248, 190, 204, 255};
inline constexpr petal::Vec2 kOnNail{445.0f, 535.0f};
inline constexpr petal::Vec2 kOnFingerBesideNail{260.0f, 535.0f};
inline constexpr int kPaintFinger = 3;

class Phase2Test : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        petal::test::SharedGl& gl = petal::test::SharedGl::get();
        ASSERT_TRUE(gl.context && gl.renderer) << "no headless GL context";
        ASSERT_TRUE(gl.context->makeCurrent());
        writeStandIns(standIns());
        const std::filesystem::path particles = TEST_DATA_DIR "/particles";
        std::filesystem::copy_file(particles / "burst.plist",
                                   assetRoot() + "/HandChange_Particle.plist");
        std::filesystem::copy_file(particles / "white_dot.png", assetRoot() + "/white_dot.png");
        selected_finger_for_paint = kPaintFinger;
    }

    static std::vector<StandIn> standIns() {
        std::vector<StandIn> pictures = {
            {"i5_background-1.png", 768, 1024, kCanvasColor},
            {"phse2_finger-1.png", 440, 1230, kHandColor},
            {"nail_use_1.png", 300, 440, kWhite},
            {"nail_use_1_blank2.png", 300, 440, kClear},
            {"nail-shading.png", 300, 440, kClear},
            {"brush.png", 60, 60, kWhite},
            {"Bottom_panel.png", 768, 180, {250, 220, 235, 255}},
            {"Scroll_panel.png", 210, 720, {250, 220, 235, 255}},
            {"edit_Panel_panel.png", 120, 400, {230, 220, 250, 255}},
            {"edit_Panel_button-on.png", 100, 44, kButtonColor},
            {"edit_Panel_rotation 1.png", 32, 32, kWhite},
            {"edit_Panel_rotation-2.png", 32, 32, kWhite},
            {"edit_Panel_zoom.png", 32, 32, kWhite},
            {"edit_Panel_zoom-out.png", 32, 32, kWhite},
            {"edit_Panel_delete.png", 32, 32, kWhite},
            {"Setting_home.png", 110, 110, kButtonColor},
            {"Setting_prev.png", 110, 110, kButtonColor},
            {"Undo.png", 64, 64, kButtonColor},
        };
        const auto family = [&](const char* format, int last, int w, int h, petal::Color4B c) {
            for (int n = 1; n <= last; ++n) {
                pictures.push_back({ZukNumberedFile(format, n), w, h, c});
            }
        };
        family("ph2_Bottom_btn_%d.png", 5, 112, 112, kButtonColor);
        family("nail-color-%d.png", 31, 58, 90, kButtonColor);
        family("up-nail-color-%d.png", 31, 40, 90, kButtonColor);
        family("pattern-%d.png", 41, 120, 130, kButtonColor);
        family("up pattern-%d.png", 17, 120, 180, kButtonColor);
        family("sticker-%d.png", 28, 84, 84, kButtonColor);
        family("phase2_sticker_use%d.png", 27, 80, 80, {255, 255, 0, 255});
        // Pattern layers are small: only whether and which one is shown is looked at.
        family("phase2_pattern_use%d.png", 40, 30, 44, {0, 0, 255, 255});
        family("phase2_up_pattern_use%d.png", 16, 30, 44, {255, 0, 255, 255});
        return pictures;
    }

    /// Runs a new Phase2 past its lists' fly-in and forgets the calls of its set-up.
    void enter() {
        if (director().runningScene() == nullptr) {
            start(Phase2::scene());
        } else {
            ZukNavigation::presentView(Phase2::scene());
            director().mainLoopStep();
        }
        screen_ = runningLayer<Phase2>();
        ASSERT_NE(screen_, nullptr);
        runFor(0.6);
        forgetCalls();
    }

    /// Taps tab button 1..5 and lets its list fly in.
    void openTab(int tab) {
        tap({130.0f * static_cast<float>(tab) - 10.0f, 180.0f});
        runFor(0.6);
    }
    /// Scrolls the open list of `tab` until item `tag` lies at the bottom of the view, and taps it.
    void choose(int tab, int tag) {
        petal::MenuItemImage* item = screen_->listItem(tab, tag);
        ASSERT_NE(item, nullptr) << "tab " << tab << " item " << tag;
        petal::ScrollView* list = screen_->list(tab);
        const float itemY = item->parent()->position().y;
        list->setContentOffset({0.0f, 60.0f - itemY});
        const petal::Vec2 at{list->position().x + item->parent()->position().x, 360.0f};
        tap(at);
    }
    /// Taps edit panel button 2..6 where the shown panel (at 1.3 s) has it.
    void pressEdit(int tag) {
        petal::Node* button = screen_->editButton(tag)->parent();
        tap({650.0f, 520.0f + (button->position().y - 200.0f) * 1.3f});
    }

    /// The canvas pixel at design point `at`.
    petal::Color4B canvasAt(petal::Vec2 at) {
        return pixelAt(screen_->paintCanvas()->readImage(), at);
    }
    /// What the screen's layer shows at `at`, drawn alone over a clear window.
    petal::Color4B shownAt(petal::Vec2 at) { return pixelAt(drawnAlone(screen_), at); }

    static petal::Image drawnAlone(petal::Node* node) {
        petal::RenderTexture* window = petal::RenderTexture::create(768, 1024);
        EXPECT_NE(window, nullptr);
        if (window == nullptr) {
            return {};
        }
        window->beginAndClear(0.0f, 0.0f, 0.0f, 0.0f);
        node->visit(*petal::Renderer::current(), petal::Affine::identity());
        window->end();
        return window->readImage();
    }
    static petal::Color4B pixelAt(const petal::Image& image, petal::Vec2 at) {
        return image.pixelAt(static_cast<int>(at.x), 1023 - static_cast<int>(at.y));
    }

    std::string paintingPath() const {
        return writable() + "/Nail_Painted" + std::to_string(kPaintFinger) + ".png";
    }

    Phase2* screen_ = nullptr;
};

}  // namespace game::test
