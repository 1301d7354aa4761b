// Helpers for the menu-screen tests: plain coloured stand-ins for every picture the menu screens
// show (real sizes of the asset pack, one colour each, so hits and pixels can be told apart), the
// design resolution of a launch, taps in design units and short texts of the host calls.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "game/game_test_support.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/view.h"
#include "state/NailDesignState.h"

namespace game::test {

/// One stand-in picture: asset name, size in pixels, colour (straight alpha).
struct StandIn {
    std::string name;
    int width;
    int height;
    petal::Color4B color;
};

/// Colours the pixel tests look for.
inline constexpr petal::Color4B kBackgroundColor{40, 90, 200, 255};
inline constexpr petal::Color4B kTitleColor{250, 240, 20, 255};
inline constexpr petal::Color4B kHandColor{240, 200, 170, 255};
inline constexpr petal::Color4B kButtonColor{220, 30, 30, 255};

/// Every picture of the splash, home, settings panel, language pop-up, chooser placeholder and
/// game complete screens.
inline std::vector<StandIn> menuScreenStandIns() {
    std::vector<StandIn> pictures = {
        {"splash_zorbly_portarit.png", 96, 128, {255, 255, 255, 255}},
        {"play_portrait.png", 260, 130, kButtonColor},
        {"Main_light.png", 768, 200, {255, 128, 0, 255}},
        {"Main_light1.png", 768, 200, {255, 140, 0, 255}},
        {"Main_light2.png", 768, 200, {255, 150, 0, 255}},
        {"Main_hand.png", 420, 520, kHandColor},
        {"Main_play-button.png", 260, 136, kButtonColor},
        {"Main_mini-game.png", 250, 104, kButtonColor},
        {"Main_multi-lang.png", 200, 96, kButtonColor},
        {"Setting_setting.png", 100, 100, kButtonColor},
        {"Setting_sound-on.png", 100, 100, kButtonColor},
        {"Setting_sound-off.png", 100, 100, {120, 20, 20, 255}},
        {"Setting_share.png", 100, 100, kButtonColor},
        {"Setting_replay.png", 130, 130, kButtonColor},
        {"PopUp_Bg.png", 768, 1024, {0, 0, 0, 128}},
        {"PopUp_Box.png", 640, 800, {255, 230, 240, 255}},
        {"PopUp_Close.png", 90, 90, kButtonColor},
        {"Pausegame_Bg.png", 768, 1024, {0, 0, 0, 128}},
        {"MiniGameLevel_minigame_levelscreen.png", 600, 700, {255, 230, 240, 255}},
        {"MiniGameLevel_close.png", 90, 90, kButtonColor},
        {"hand_use_1.png", 680, 1100, kHandColor},
    };
    for (int i = 1; i <= 5; ++i) {
        pictures.push_back(
            {"background-" + std::to_string(i) + ".png", 768, 1024, kBackgroundColor});
    }
    for (int i = 0; i <= 10; ++i) {
        pictures.push_back(
            {"Language_" + std::to_string(i) + ".png", 300, 220, {200, 100, 250, 255}});
    }
    for (const std::string prefix :
         {"Chinese(Simplified)", "French", "german", "Spanish", "Russian", "Koeran", "Japanese",
          "Dutch", "Arabic", "Hindi", "Main"}) {
        pictures.push_back({prefix + "_frostel.png", 480, 150, kTitleColor});
        pictures.push_back({prefix + "_nail.png", 330, 130, kTitleColor});
        pictures.push_back(
            {prefix + (prefix == "Main" ? "_Main_art.png" : "_art.png"), 300, 130, kTitleColor});
    }
    return pictures;
}

/// A DirectorTest with the stand-in pictures written and the design resolution a launch sets.
class ScreenTest : public DirectorTest {
  protected:
    void SetUp() override {
        DirectorTest::SetUp();
        writeStandIns(menuScreenStandIns());
        setUpView();
    }

    /// Ends every scene and sets the view up again, for a table of cases in one test.
    void restartDirector() {
        director().reset();
        setUpView();
    }
    void setUpView() {
        ASSERT_TRUE(director().view().setFrameSize(kFrame));
        director().view().setDesignResolutionSize({768.0f, 1024.0f},
                                                  petal::ResolutionPolicy::ExactFit);
    }

    /// Writes every picture of `pictures` into the asset root.
    void writeStandIns(std::span<const StandIn> pictures) {
        for (const StandIn& picture : pictures) {
            writeColoredPicture(assetRoot() + "/" + picture.name, picture.width, picture.height,
                                picture.color);
        }
    }

    /// Writes a `width` x `height` picture of one colour at `path`.
    static void writeColoredPicture(const std::string& path, int width, int height,
                                    petal::Color4B color) {
        petal::Image image = petal::Image::blank(width, height);
        image.fill(color);
        ASSERT_TRUE(petal::savePngFile(image, path, {.compression = petal::PngCompression::None}));
    }

    /// Runs `scene` as the first scene and forgets the calls its set-up made, if asked.
    void start(petal::Scene* scene) { ASSERT_TRUE(director().runWithScene(scene)); }

    /// A finger down and up at `at` (design units) in one frame.
    void tap(petal::Vec2 at) { touch(at, at); }
    /// The back key and one frame.
    void pressBack() {
        director().queueKeyBack();
        director().mainLoopStep();
    }

    /// The cached texture of asset `name` (null when not loaded): what a sprite of it shows.
    static petal::Texture* textureOf(const std::string& name) {
        return petal::TextureCache::shared().find(name);
    }
    /// True when `node` is a sprite showing asset `name`.
    static bool shows(const petal::Node* node, const std::string& name) {
        const auto* sprite = dynamic_cast<const petal::Sprite*>(node);
        return sprite != nullptr && sprite->texture() != nullptr &&
               sprite->texture() == textureOf(name);
    }

    /// The host calls since the last clearCalls(), as "method arg..." texts.
    std::vector<std::string> hostCalls() const {
        std::vector<std::string> texts;
        for (const petal::HostCall& call : host_.calls()) {
            std::string text = call.methodName;
            for (const std::string& arg : call.args) {
                text += " " + arg;
            }
            texts.push_back(text);
        }
        return texts;
    }
    /// The audio calls since the last clearRecords(), as describe() gives them.
    std::vector<std::string> audioCalls() const { return describe(audio_.records()); }
    /// How often effect `file` was started since the last clearRecords().
    int effectPlays(const std::string& file) const {
        int plays = 0;
        for (const petal::AudioRecord& record : audio_.records()) {
            plays += record.operation == petal::AudioOperation::PlayEffect && record.file == file;
        }
        return plays;
    }
    void forgetCalls() {
        host_.clearCalls();
        audio_.clearRecords();
    }
};

}  // namespace game::test
