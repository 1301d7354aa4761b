// MiniGame_LevelScreen.h - the mini-game chooser, the pop-up of the home screen's mini-game
// button.
//
// The opener adds it at z-order 1000 and keeps it in `miniGame`. It shows a full-screen
// background, the panel, four game buttons and a close button. Set-up hides the host's
// more-games button, asks for a full-screen advertisement, marks the four games' help pictures to
// be shown, reports "Tessaloo_MiniGame_LevelScreen" and hides the host's home pop-up. A game
// button (tags 53..56) pushes that game's scene over the current one, so the chooser is still
// there when the game pops itself. Close (tag 57) clears isOpenMore, brings the host's buttons
// back when opened from home (Which_Phase 1) and moves the layer far out of the window, where it
// stays until its screen removes it. The back key tells the host to show (Which_Phase 1) or hide
// its more-games button; the opener's own back key removes the chooser.
//
// On destruction the chooser clears `miniGame` if it still points at it, so the pointer never
// outlives the layer it names.
#pragma once

#include "helpers/ZukPopup.h"

namespace petal {
class Scene;
}

class MiniGame_LevelScreen : public ZukPopup<MiniGame_LevelScreen> {
  public:
    /// Tags of the game buttons (bicycle, balloon, Sum On, jelly) and of close.
    static constexpr int kBicycleTag = 53;
    static constexpr int kBalloonTag = 54;
    static constexpr int kSumOnTag = 55;
    static constexpr int kJellyTag = 56;
    static constexpr int kCloseTag = 57;
    /// Where a closed chooser is moved.
    static constexpr petal::Vec2 kClosedPosition{445454.0f, 44444.0f};

    /// Queues as idle work (helpers/ZukAhead.h) decoding the chooser's pictures.
    static void prepareAhead();
    /// Builds the chooser; false only if the layer cannot be initialised.
    bool init() override;
    /// Handler of every item, by tag.
    void Menu(petal::Ref* sender);
    void keyBackClicked() override;

    petal::MenuItemImage* closeItem() const { return closeItem_; }
    /// The scene a game button pushes (a new one each call); null for any other tag.
    static petal::Scene* gameScene(int tag);

    /// Use create(); public so that the engine's factory can allocate the class.
    MiniGame_LevelScreen() = default;

  protected:
    ~MiniGame_LevelScreen() override;

  private:
    void startGame(int tag);
    void close(int tag);

    petal::MenuItemImage* closeItem_ = nullptr;
};
