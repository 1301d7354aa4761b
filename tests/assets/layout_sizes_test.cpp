// The picture sizes the game's layout relies on: full-screen pictures, families whose members
// replace one another on a sprite, the small nails cut from the close-up nail, the Sum On grid,
// the balloon's hit zone, thumbnails and list items inside their frames, and overlays that must
// cover the hand's nails.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "asset_pack.h"

namespace assets_test {
namespace {

std::vector<std::string> family(const char* pattern, int first, int last) {
    std::vector<std::string> out;
    for (int n = first; n <= last; ++n) {
        out.push_back(numbered(pattern, n));
    }
    return out;
}

std::vector<std::string> join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

TEST(LayoutSizes, FullScreenPicturesCoverTheDesignArea) {
    const std::vector<std::string> screens =
        join({family("background-%d.png", 1, 5),
              {"PopUp_Bg.png", "Pausegame_Bg.png", "iron_zoom_panel_bg.png", "Default.png",
               "splash_zorbly_portarit.png", "sumon_minigame_bg.png", "Baloon_bg.png",
               "shootjelly_bg.png", "Portrait_background.png"}});
    for (const std::string& name : screens) {
        EXPECT_EQ(sizeOf(name), (Size{768, 1024})) << name;
    }
    for (const std::string& name : family("i5_background-%d.png", 1, 5)) {
        EXPECT_EQ(sizeOf(name).width, 768) << name;
        EXPECT_GT(sizeOf(name).height, 1024) << name << " is the taller variant";
    }
}

TEST(LayoutSizes, PicturesThatReplaceOneAnotherShareOneSize) {
    // A sprite that changes its picture keeps its size, so each group must agree.
    const std::vector<std::vector<std::string>> groups = {
        join({family("nail_use_%d.png", 1, 12),
              family("phase2_pattern_use%d.png", 1, 40),
              family("phase2_up_pattern_use%d.png", 1, 16),
              {"nail-shading.png", "nail_use_1_blank2.png"}}),
        join({family("nai_use_small_%d.png", 1, 12), family("nail_thumb_%d.png", 1, 12)}),
        family("sticker-%d.png", 1, 28),
        {"Count_3.png", "Count_2.png", "Count_1.png", "go.png"},
        {"Main_light.png", "Main_light1.png", "Main_light2.png"},
        family("background-%d.png", 1, 5),
        family("hand_use_%d.png", 1, 4),
        family("phse2_finger-%d.png", 1, 4),
        family("use_ring-%d.png", 1, 38),
        family("use_Radimate-nail-%d.png", 1, 16),
        {"Setting_sound-on.png", "Setting_sound-off.png"},
        // the home title sprites are made from the English pictures and then switched
        {"Main_frostel.png", "Chinese(Simplified)_frostel.png", "French_frostel.png",
         "german_frostel.png", "Spanish_frostel.png", "Russian_frostel.png", "Koeran_frostel.png",
         "Japanese_frostel.png", "Dutch_frostel.png", "Arabic_frostel.png", "Hindi_frostel.png"},
        {"Main_nail.png", "Chinese(Simplified)_nail.png", "French_nail.png", "german_nail.png",
         "Spanish_nail.png", "Russian_nail.png", "Koeran_nail.png", "Japanese_nail.png",
         "Dutch_nail.png", "Arabic_nail.png", "Hindi_nail.png"},
        {"Main_Main_art.png", "Chinese(Simplified)_art.png", "French_art.png", "german_art.png",
         "Spanish_art.png", "Koeran_art.png", "Japanese_art.png", "Dutch_art.png", "Arabic_art.png",
         "Hindi_art.png"},
    };
    for (const auto& group : groups) {
        const Size first = sizeOf(group.front());
        EXPECT_GT(first.width, 0) << group.front();
        for (const std::string& name : group) {
            EXPECT_EQ(sizeOf(name), first) << name << " differs from " << group.front();
        }
    }
}

TEST(LayoutSizes, SmallNailsAreTheCloseUpNailCutAtTheHandScales) {
    // Fingers 2..5 show the cut at (0.2, 0.19) or the small nail at 1; finger 1 shows the cut
    // at (0.15, 0.18) or the small nail at (0.8, 0.95). The two finger-1 scales disagree by 6 %
    // with the others, so finger 1 only has to come within 7 %.
    const Size nail = sizeOf("nail_use_1.png");
    const Size small = sizeOf("nai_use_small_1.png");
    EXPECT_NEAR(small.width, nail.width * 0.2, 1.0);
    EXPECT_NEAR(small.height, nail.height * 0.19, 1.0);
    EXPECT_NEAR(small.width * 0.8, nail.width * 0.15, nail.width * 0.15 * 0.07);
    EXPECT_NEAR(small.height * 0.95, nail.height * 0.18, nail.height * 0.18 * 0.07);
}

TEST(LayoutSizes, GameSpecificPicturesHaveTheSizesTheirRulesUse) {
    EXPECT_EQ(sizeOf("Color_box1.png"), (Size{134, 128}))
        << "grid step of the Sum On pit, a little wider than its physics boxes";
    EXPECT_EQ(sizeOf("57_size.png"), (Size{57, 57})) << "the balloon's hit zone";
    const Size road = sizeOf("Bicycle_bg.png");
    EXPECT_LE(road.width * 1.2, 1024 + 32) << "a tile leaving at x <= -1024 must be out of view";
    EXPECT_GE(road.height * 1.2, 1204) << "tiles must cover the 0.85-scaled game layer";
    // edit panel buttons at ph - 80 .. ph - 370 and the preview between them
    const Size panel = sizeOf("edit_Panel_panel.png");
    const Size button = sizeOf("edit_Panel_button-on.png");
    const Size preview = sizeOf("sticker-1.png");
    EXPECT_GE(panel.height, 370 + button.height / 2);
    EXPECT_LE(button.height, 50) << "buttons 50 apart";
    EXPECT_LE(panel.height / 2 + preview.height / 2, panel.height - 130 - button.height / 2);
    EXPECT_GE(panel.height / 2 - preview.height / 2, panel.height - 270 + button.height / 2);
}

struct Fit {
    const char* pattern;
    int first;
    int last;
    double scale;      // as the screen shows it
    double maxWidth;   // room across
    double maxHeight;  // room along the list or grid step
};

TEST(LayoutSizes, ThumbnailsAndItemsFitTheirFramesAndSteps) {
    const double frame = sizeOf("Scroll_panel.png").width;
    const Fit fits[] = {
        {"Thumb_background-%d.png", 1, 5, 1.0, frame, 178},
        {"hand_thumb_%d.png", 1, 4, 1.0, frame, 178},
        {"ring_thumb_%d.png", 1, 39, 1.0, frame, 100},
        {"thumb_radimate-nail-%d.png", 1, 16, 1.0, frame, 118},
        // second-screen lists: 100-wide views; colour items sit 30 units from the view's right
        // edge (up colours 20), the others in the middle
        {"nail-color-%d.png", 1, 31, 1.0, 60, 100},
        {"up-nail-color-%d.png", 1, 31, 1.0, 40, 100},
        {"pattern-%d.png", 1, 41, 0.7, 100, 100},
        {"up pattern-%d.png", 1, 17, 0.7, 100, 150},
        {"sticker-%d.png", 1, 28, 1.0, 100, 100},
        // portrait panel grid, 90 x 110
        {"Pencil_Color_%d.png", 1, 24, 1.0, 90, 110},
        {"Highlighter_Color_%d.png", 1, 24, 1.0, 90, 110},
        {"Chalk_Color_%d.png", 1, 24, 1.0, 90, 110},
        {"TwoColor_Color_%d.png", 1, 24, 1.0, 90, 110},
        {"Stickers_Thumbs (%d).png", 1, 24, 1.0, 90, 110},
        // bottom bars pulse to 1.1: phase 1 buttons 135 apart, phase 2 buttons 130 apart
        {"ph1_Bottom_btn_%d.png", 1, 5, 1.1, 135, 200},
        {"ph2_Bottom_btn_%d.png", 1, 5, 1.1, 130, 200},
        // language buttons at 0.6 on a 200 x 160 grid; chooser buttons at 0.9, 290 apart
        {"Language_%d.png", 0, 10, 0.6, 200, 160},
        {"MiniGameLevel_cycle.png", 0, 0, 0.9, 290, 290},
        {"MiniGameLevel_shoot-balloon.png", 0, 0, 0.9, 290, 290},
        {"MiniGameLevel_sumon].png", 0, 0, 0.9, 290, 290},
        {"MiniGameLevel_shoot-jelly.png", 0, 0, 0.9, 290, 290},
    };
    for (const Fit& f : fits) {
        for (int n = f.first; n <= f.last; ++n) {
            const std::string name = numbered(f.pattern, n);
            const Size s = sizeOf(name);
            EXPECT_GT(s.width, 0) << name;
            EXPECT_LE(s.width * f.scale, f.maxWidth) << name;
            EXPECT_LE(s.height * f.scale, f.maxHeight) << name;
        }
    }
    // Nail-shape thumbnails are shown at 0.7 and turned 50 degrees; their places step 84 at least.
    const double a = 50.0 * M_PI / 180.0;
    for (int k = 1; k <= 12; ++k) {
        const Size s = sizeOf(numbered("nail_thumb_%d.png", k));
        EXPECT_LE(0.7 * (s.width * std::sin(a) + s.height * std::cos(a)), 84.0) << k;
    }
}

// Corners of finger f's small nail box on the first design screen, in design units.
std::vector<std::pair<double, double>> smallNailCorners(int f) {
    struct Place {
        double x, y, rotation, sx, sy;
    };
    const Place places[] = {{293, 684, 0, 0.8, 0.95},
                            {429, 766, 13, 1, 1},
                            {532, 750, 22, 1, 1},
                            {625, 689, 28, 1, 1},
                            {672, 418, 60, 1, 1}};
    const Place& p = places[f - 1];
    const Size s = sizeOf("nai_use_small_1.png");
    const double hw = s.width * p.sx / 2, hh = s.height * p.sy / 2;
    const double r = p.rotation * M_PI / 180.0;  // clockwise
    std::vector<std::pair<double, double>> out;
    for (const auto& [u, v] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}) {
        out.emplace_back(p.x + u * std::cos(r) + v * std::sin(r),
                         p.y - u * std::sin(r) + v * std::cos(r));
    }
    return out;
}

TEST(LayoutSizes, HandAndReadyMadeArtCoverEveryNail) {
    struct Cover {
        const char* name;
        double cx, cy;
    };
    const Cover covers[] = {{"hand_use_1.png", 407, 287},
                            {"use_Radimate-nail-1.png", 492.872955, 601.907959}};
    for (const Cover& c : covers) {
        const Size s = sizeOf(c.name);
        for (int f = 1; f <= 5; ++f) {
            for (const auto& [x, y] : smallNailCorners(f)) {
                EXPECT_TRUE(std::fabs(x - c.cx) <= s.width / 2.0 &&
                            std::fabs(y - c.cy) <= s.height / 2.0)
                    << c.name << " does not reach finger " << f << " at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST(LayoutSizes, PauseBoxHoldsItsButtonsAndScoreBoxes) {
    const Size box = sizeOf("Pausegame_Box.png");
    struct Inside {
        const char* name;
        double x, y;
    };
    const Inside parts[] = {{"Pausegame_Close.png", 625, 800},  {"Pausegame_Button.png", 384, 612},
                            {"Pausegame_Button.png", 384, 412}, {"Pausegame_Button.png", 384, 350},
                            {"GameOver_Score.png", 384, 485},   {"GameOver_Score.png", 384, 635}};
    for (const Inside& p : parts) {
        const Size s = sizeOf(p.name);
        EXPECT_LE(std::fabs(p.x - 384) + s.width / 2.0, box.width / 2.0) << p.name << " at " << p.y;
        EXPECT_LE(std::fabs(p.y - 512) + s.height / 2.0, box.height / 2.0)
            << p.name << " at " << p.y;
    }
}

}  // namespace
}  // namespace assets_test
