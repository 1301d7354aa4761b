// Every file the game asks for by name is in the pack, and the pack holds nothing unlisted.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "asset_pack.h"

namespace assets_test {
namespace {

// Names the game's screens load, as they write them (spaces and odd characters included).
const char* const kFixedNames[] = {
    "57_size.png",
    "Arabic_art.png",
    "Arabic_frostel.png",
    "Arabic_nail.png",
    "Arroow.png",
    "BG.ogg",
    "BGChange_Particle.plist",
    "Background.ogg",
    "Baloon_bg.png",
    "Baloon_bow-1.png",
    "Baloong_rop.png",
    "Bicycle_bg.png",
    "Bottom_panel.png",
    "Bow release.ogg",
    "Button.ogg",
    "Button_Sound_5.ogg",
    "Can i have a different foundation.ogg",
    "Can i have a nice ring for me.ogg",
    "Chalk_Brush.png",
    "Change the background.ogg",
    "Chinese(Simplified)_art.png",
    "Chinese(Simplified)_frostel.png",
    "Chinese(Simplified)_nail.png",
    "CloseNormal.png",
    "Color_box1.png",
    "Count_1.png",
    "Count_2.png",
    "Count_3.png",
    "Cycle passing.ogg",
    "Default.png",
    "Dutch_art.png",
    "Dutch_frostel.png",
    "Dutch_nail.png",
    "Eraser.png",
    "Explosion.plist",
    "FallDown_Pause.png",
    "French_art.png",
    "French_frostel.png",
    "French_nail.png",
    "GameOver_Score.png",
    "Go.ogg",
    "Good one.ogg",
    "Hand colour.ogg",
    "HandChange_Particle.plist",
    "HighLighter_Brush.png",
    "Hindi_art.png",
    "Hindi_frostel.png",
    "Hindi_nail.png",
    "Hint_BaloonHit.png",
    "Hint_Bycicle.png",
    "Hint_ShootTheJellys.png",
    "Hint_Sumon.png",
    "I think i need some artificial nails.ogg",
    "I want the readymade nail art.ogg",
    "Ice_particle1.plist",
    "Japanese_art.png",
    "Japanese_frostel.png",
    "Japanese_nail.png",
    "Koeran_art.png",
    "Koeran_frostel.png",
    "Koeran_nail.png",
    "L10_Down.png",
    "L10_Up.png",
    "L10_Watch.png",
    "L10_aRROW.png",
    "Main_Button_CHalk3.png",
    "Main_Button_RainbowPen5.png",
    "Main_Button_highlighter2.png",
    "Main_Button_pencil1.png",
    "Main_Button_two_colour_pen4.png",
    "Main_Main_art.png",
    "Main_frostel.png",
    "Main_hand.png",
    "Main_light.png",
    "Main_light1.png",
    "Main_light2.png",
    "Main_mini-game.png",
    "Main_multi-lang.png",
    "Main_nail.png",
    "Main_play-button.png",
    "MiniGameLevel_close.png",
    "MiniGameLevel_cycle.png",
    "MiniGameLevel_minigame_levelscreen.png",
    "MiniGameLevel_shoot-balloon.png",
    "MiniGameLevel_shoot-jelly.png",
    "MiniGameLevel_sumon].png",
    "Monster  kill (1).ogg",
    "Monster  kill (2).ogg",
    "MultiLanguage.plist",
    "MyFont.fnt",
    "Nail .ogg",
    "Need sparkling diamonds.ogg",
    "One_1.ogg",
    "Paint.png",
    "Panel_clock.png",
    "Panel_penal.png",
    "Panel_score.png",
    "Partical.ogg",
    "Pausegame_Bg.png",
    "Pausegame_Box.png",
    "Pausegame_Button.png",
    "Pausegame_Close.png",
    "Pencil_Brush.png",
    "Phase2_ball.png",
    "PopUp_Bg.png",
    "PopUp_Box.png",
    "PopUp_Close.png",
    "Portrait_background.png",
    "RainbowPen_pen.png",
    "Reset_no.png",
    "Reset_popup.png",
    "Reset_yes.png",
    "Ring.ogg",
    "RingChange_Particle.plist",
    "Russian_frostel.png",
    "Russian_nail.png",
    "Scroll_panel.png",
    "Scroll_panel_DOWN.png",
    "Scroll_panel_UP.png",
    "Setting_home.png",
    "Setting_prev.png",
    "Setting_replay.png",
    "Setting_setting.png",
    "Setting_share.png",
    "Setting_sound-off.png",
    "Setting_sound-on.png",
    "Shape the nails.ogg",
    "Spanish_art.png",
    "Spanish_frostel.png",
    "Spanish_nail.png",
    "Sticker.png",
    "Tap_on_number_particale.plist",
    "Tessaloo.ogg",
    "Texture.ogg",
    "That looks beautiful.ogg",
    "Three_3.ogg",
    "Two_2.ogg",
    "Undo.png",
    "Wow gorgeous.ogg",
    "Wow that looks nice.ogg",
    "Wow that's superb.ogg",
    "balloon pop.ogg",
    "brush.png",
    "btn_close.png",
    "char_ani_1.png",
    "edit_Panel_button-on.png",
    "edit_Panel_delete.png",
    "edit_Panel_panel.png",
    "edit_Panel_rotation 1.png",
    "edit_Panel_rotation-2.png",
    "edit_Panel_zoom-out.png",
    "edit_Panel_zoom.png",
    "font.fnt",
    "german_art.png",
    "german_frostel.png",
    "german_nail.png",
    "go.png",
    "gun shot.ogg",
    "i want a beautifull nail colour.ogg",
    "iron_zoom_panel_bg.png",
    "nail-shading.png",
    "nail_use_1_blank2.png",
    "number press.ogg",
    "opacity-panel.png",
    "opacity_button.png",
    "particleTexture.png",
    "play_portrait.png",
    "pop up_2.ogg",
    "shootjelly_bg.png",
    "shootjelly_cloth.png",
    "shootjelly_gun.png",
    "shootjelly_hair.png",
    "shootjelly_left_hand.png",
    "shootjelly_right_hand.png",
    "shootjelly_shoes.png",
    "splash_zorbly_portarit.png",
    "sumon_minigame_bg.png",
    "sumon_target.png",
    "time collect.ogg",
    "tyre.png",
    "zoom hint.png",
};

// Numbered families: pattern, first and last number, as the screens count them.
struct Family {
    // Filled in by numbered(), not printf, so spaces and parentheses are kept as they stand:
    // "Stickers (%d).png" with 3 gives "Stickers (3).png".
    const char* pattern;
    // Inclusive, and not always 1: the Language pictures start at 0.
    int first;
    // Inclusive as well, so 0 to 10 stands for eleven files.
    int last;
};
const Family kFamilies[] = {
    {"background-%d.png", 1, 5},
    {"i5_background-%d.png", 1, 5},
    {"Thumb_background-%d.png", 1, 5},
    {"hand_use_%d.png", 1, 4},
    {"hand_thumb_%d.png", 1, 4},
    {"phse2_finger-%d.png", 1, 4},
    {"nail_use_%d.png", 1, 12},
    {"nai_use_small_%d.png", 1, 12},
    {"nail_thumb_%d.png", 1, 12},
    {"ring_thumb_%d.png", 1, 39},
    {"use_ring-%d.png", 1, 38},
    {"thumb_radimate-nail-%d.png", 1, 16},
    {"use_Radimate-nail-%d.png", 1, 16},
    {"ph1_Bottom_btn_%d.png", 1, 5},
    {"ph2_Bottom_btn_%d.png", 1, 5},
    {"nail-color-%d.png", 1, 31},
    {"up-nail-color-%d.png", 1, 31},
    {"pattern-%d.png", 1, 41},
    {"up pattern-%d.png", 1, 17},
    {"sticker-%d.png", 1, 28},
    {"phase2_pattern_use%d.png", 1, 40},
    {"phase2_up_pattern_use%d.png", 1, 16},
    {"phase2_sticker_use%d.png", 1, 27},
    {"Pencil_Color_%d.png", 1, 24},
    {"Highlighter_Color_%d.png", 1, 24},
    {"Chalk_Color_%d.png", 1, 24},
    {"TwoColor_Color_%d.png", 1, 24},
    {"Stickers (%d).png", 1, 24},
    {"Stickers_Thumbs (%d).png", 1, 24},
    {"Language_%d.png", 0, 10},
    {"L10_Hurdle_%d.png", 1, 4},
    {"balloon%d.png", 1, 3},
    {"jellie_%d.png", 1, 11},
};

// Looks names up in the manifest, not in the folder. It proves that the files exist only together
// with the test below, which ties the manifest to the folder. The check runs one way: pack files
// that neither table mentions do not fail it.
TEST(AssetPack, HoldsEveryFileTheGameLoadsByName) {
    const std::set<std::string> pack(manifest().begin(), manifest().end());
    // manifest() gives an empty list when its file cannot be opened. Stopping here reports that
    // single cause with its path, instead of calling every name missing.
    ASSERT_FALSE(pack.empty()) << "no manifest at " << pathOf("asset_manifest.txt");
    // Gaps are collected rather than reported one by one, so a failure gives their total and one
    // name to start from.
    std::vector<std::string> missing;
    for (const char* name : kFixedNames) {
        // The match is exact, including case, spaces and stray characters: "Nail .ogg" and
        // "MiniGameLevel_sumon].png" must be listed just so, and a tidied spelling counts as
        // missing.
        if (pack.count(name) == 0) {
            missing.emplace_back(name);
        }
    }
    // Families come after the fixed names, so the name reported first is a numbered one only when
    // no fixed name is missing.
    for (const Family& f : kFamilies) {
        for (int n = f.first; n <= f.last; ++n) {
            if (pack.count(numbered(f.pattern, n)) == 0) {
                missing.push_back(numbered(f.pattern, n));
            }
        }
    }
    // front() on an empty vector is undefined, but gtest evaluates the streamed message only when
    // the expectation fails, and then there is at least one entry.
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << missing.front();
}

// Catches both directions: a file left in the folder without a manifest entry, and an entry whose
// file is not there.
TEST(AssetPack, ManifestListsExactlyTheFilesOfTheFolder) {
    std::set<std::string> onDisk;
    // Does not descend into subfolders; a subfolder would appear as an entry under its own name
    // and so fail the comparison. The iteration order is unspecified, which the set evens out. A
    // folder that cannot be opened throws, and gtest reports that as a failure.
    for (const auto& entry : std::filesystem::directory_iterator(NAILART_ASSET_DIR)) {
        // Keeps only the last path component, since the manifest holds bare names.
        onDisk.insert(entry.path().filename().string());
    }
    // The manifest sits in the same folder but is not expected to list itself; if it did, the sets
    // would differ by that name.
    onDisk.erase("asset_manifest.txt");
    const std::set<std::string> listed(manifest().begin(), manifest().end());
    // The set drops repeats, so three lines with one name twice give 2 against 3. The set
    // comparison that follows could not see this.
    EXPECT_EQ(listed.size(), manifest().size()) << "a name is listed twice";
    EXPECT_EQ(onDisk, listed);
}

}  // namespace
}  // namespace assets_test
