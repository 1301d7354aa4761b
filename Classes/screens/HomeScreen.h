// HomeScreen.h - the hub: the animated title, Play, the mini-game chooser, the language pop-up and
// the settings panel in the bottom-left corner.
//
// Built from scratch every time it is shown. Set-up resolves the language (stored choice, else
// the device's) and tells the host, clears the per-finger nail design (NailDesignState.h), plays
// "Tessaloo.ogg" and slides the title words, the hand and the three buttons in over 4.7 s. The
// layer takes touches only from 5 s on (setTouchOn); a touch landing on a title word then squeezes
// all three words and plays "Tessaloo.ogg" again, at most once a second.
//
// Buttons: Play replaces the scene by Phase1; the mini-game button adds a MiniGame_LevelScreen at
// z-order 1000 (kept in `miniGame`, isOpenMore = 1); the language button adds a LanguageSelection
// at z-order 500 (kept in `multi`, isLangOpen = 1). Pop-ups close themselves by moving away; the
// back key removes the open one, and with none open hands the key to the host.
//
// The settings panel (HomeScreenSettingPanel.cpp): a gear that slides a sound switch and a share
// button out to its right. Share photographs the screen without the three buttons and the panel
// into "Image_Save.png" (writable directory, with alpha, written atomically) and hands it to the
// host's share sheet; it needs the renderer, and without one nothing is saved or shared (logged).
#pragma once

#include <array>

#include "helpers/ZukScreen.h"

namespace petal {
class Menu;
class Sprite;
}  // namespace petal

class HomeScreen : public ZukScreen<HomeScreen> {
  public:
    /// Tags of the settings panel's items.
    static constexpr int kGearTag = 1000;
    static constexpr int kSoundTag = 1002;
    static constexpr int kShareTag = 1003;
    static constexpr int kPlaceholderTag1 = 1004;
    static constexpr int kPlaceholderTag2 = 10005;
    /// z-orders of the pop-ups the home screen opens.
    static constexpr int kLanguagePopupZ = 500;
    static constexpr int kMiniGamePopupZ = 1000;
    /// Seconds after set-up before the layer takes touches.
    static constexpr float kTouchDelay = 5.0f;

    /// The three title picture files of `languageID`: English for 10 and for any value outside
    /// 0..9; Russian (4) uses the Spanish third picture.
    static std::array<const char*, 3> titlePictures(int languageID);

    /// Builds the screen; false only if the layer cannot be initialised.
    bool init() override;

    void touchesBegan(const petal::TouchSet& touches) override;
    void touchesMoved(const petal::TouchSet& touches) override;
    void keyBackClicked() override;

    // ---- Buttons (handlers of the menu items) -----------------------------------------------

    /// Play: on to a new Phase1.
    void fun_PlayAction(petal::Ref* sender);
    /// Mini-game: opens the chooser at z-order 1000.
    void fun_MiniGameAction(petal::Ref* sender);
    /// Language: opens the language pop-up at z-order 500.
    void fun_langaugeAction(petal::Ref* sender);

    // ---- Timers -----------------------------------------------------------------------------

    /// Starts touch delivery (5 s after set-up).
    void setTouchOn(float dt);
    /// Allows the next title squeeze (1 s after one).
    void reset_title_flag(float dt);

    // ---- Settings panel (HomeScreenSettingPanel.cpp) -----------------------------------------

    /// Builds the gear, sound and share items in one menu at z-order 5; closed, sound and share
    /// disabled.
    void create_SettingPanel();
    /// Handler of every panel item, by tag: gear opens or closes, sound switches, share shares.
    void ActionOnSettingPanel(petal::Ref* sender);
    /// Makes the gear, sound and share items visible.
    void ShowSettingPanel();
    /// Makes the gear, sound and share items invisible.
    void HideSettingPanel();
    /// Enables the sound and share items (the gear is always enabled).
    void EnabledPanel(float dt = 0.0f);
    /// Disables the sound and share items.
    void DisabledPanel();
    /// Re-enables the layer's touches and the Play, mini-game and language items.
    void TouchEnable(float dt = 0.0f);
    /// Tells the host to show its more-games button again (0.5 s after a share).
    void More_delay(float dt = 0.0f);

    // ---- For tests and scripts (all owned by the layer) --------------------------------------

    /// Title word 0, 1 or 2 (null for another index).
    petal::Sprite* titleSprite(int index) const;
    petal::Sprite* handSprite() const { return hand_; }
    petal::Sprite* lightSprite() const { return light_; }
    petal::MenuItemImage* playItem() const { return play_.item; }
    petal::MenuItemImage* miniGameItem() const { return miniGame_.item; }
    petal::MenuItemImage* languageItem() const { return language_.item; }
    petal::MenuItemImage* gearItem() const { return gearItem_; }
    petal::MenuItemImage* soundItem() const { return soundItem_; }
    petal::MenuItemImage* shareItem() const { return shareItem_; }
    petal::Menu* settingPanelMenu() const { return panelMenu_; }
    /// True while the settings panel is open.
    bool isSettingPanelOpen() const { return panelOpen_ == 1; }
    /// True during the second after a title squeeze.
    bool isTitleBusy() const { return titleBusy_ == 1; }

    /// Use create(); public so that the engine's factory can allocate the class.
    HomeScreen() = default;

  private:
    void buildPicture();
    void buildButtons();
    void squeezeTitle();
    void setHomeButtonsEnabled(bool enabled);
    void setHomeButtonsVisible(bool visible);
    void switchPanel(int tag);
    void openSettingPanel();
    void closeSettingPanel();
    void switchSound(int tag);
    void shareScreen(int tag);
    void playPanelClick();
    void resetPanelScales();

    petal::Sprite* background_ = nullptr;
    petal::Sprite* light_ = nullptr;
    std::array<petal::Sprite*, 3> title_{};
    petal::Sprite* hand_ = nullptr;
    ZukPlacedButton play_;
    ZukPlacedButton miniGame_;
    ZukPlacedButton language_;
    int titleBusy_ = 0;

    petal::MenuItemImage* gearItem_ = nullptr;
    petal::MenuItemImage* soundItem_ = nullptr;
    petal::MenuItemImage* shareItem_ = nullptr;
    petal::Menu* panelMenu_ = nullptr;
    int panelOpen_ = 0;
    unsigned lastClickSound_ = 0;
};
