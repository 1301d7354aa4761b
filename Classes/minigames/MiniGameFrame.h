// MiniGameFrame.h - the frame every mini-game is played in.
//
// A mini-game is a layer alone in a scene pushed over the chooser's scene. Its frame, written
// once here and told by the game's MiniGameRules how that game differs:
//   - display: score panel, clock (60 s), pause button, at z-order 50;
//   - help picture: a full-screen picture shown while the game's help key is true; a tap
//     dismisses it (Hint_Method), stores the key false and starts the countdown (StartMini);
//     startGame runs 4.0 s later and starts the clock and the game's own timers. Games without a
//     countdown start the clock at once;
//   - pause panel (close 2222, restart 2223, quit 2224) over a full-screen background that takes
//     every tap while it is up; the pause button answers only once play has begun (the countdown
//     would lie over the panel and take its taps);
//   - game over when the clock reaches 0: the high score is stored when beaten, both scores
//     show and quit, moved to y 350, is the only way on;
//   - restart: a fresh scene of the same game through a 0.5 s fade; quit and the back key store
//     the help key true and pop back to the chooser's scene.
//
// While the game lies still under a full-screen background (the help picture's and the
// countdown's, before play; the pause panel's, when pausing freezes the game) the game and that
// background are drawn from one picture (petal::StillPicture), and only what lies above the
// background is drawn anew each frame. The picture is drawn again after whatever the frame itself
// changes under it (the score, the clock) and after every touch; anything of the game that
// moves by itself meanwhile (an action or a timer of its nodes) is drawn directly instead.
//
// Each game derives from MiniGameScreen<Self> (the factory pair), builds its own world in its
// init() and then calls finishFrame(); a game without play yet keeps the frame's own init(). Hooks:
// startPlay (the game's timers when play starts), hideEnemies (the clock ran out), touchBeganInPlay
// (a touch during play, before the pause test).
#pragma once

#include "helpers/ZukScene.h"
#include "helpers/ZukScreen.h"
#include "minigames/MiniGameRules.h"
#include "petal/still_picture.h"

namespace petal {
class LabelBMFont;
class Menu;
class MenuItemImage;
class Scene;
class Sprite;
}  // namespace petal

class StartMini;

class MiniGameFrame : public ZukLayer {
  public:
    /// Tags of the pause panel's buttons.
    static constexpr int kCloseTag = 2222;
    static constexpr int kRestartTag = 2223;
    static constexpr int kQuitTag = 2224;
    /// z-order of the display, the pause layer and the help picture.
    static constexpr int kFrameZ = 50;
    /// y of the quit button's menu on the game-over panel.
    static constexpr float kGameOverQuitY = 350.0f;
    /// Seconds of the restart's fade.
    static constexpr float kRestartFadeSeconds = 0.5f;

    /// Queues as idle work (helpers/ZukAhead.h) what building the frame of every game waits for:
    /// the display's and the pause panel's pictures, the display font and the captions.
    static void prepareFrameAhead();
    /// Queues as idle work the window-sized pictures a game of `rules` shows as it opens (its
    /// scenery, its help picture, the help panel's backdrop).
    static void prefetchPictures(const MiniGameRules& rules);

    /// Builds the display, the pause panel and the help picture; dismisses the help at once when
    /// the game's help key is false.
    void Create_Gameover_PauseScreen();
    /// Action of the help picture: dismisses it and starts the countdown (or play).
    void Hint_Method(petal::Ref* sender);
    /// Timer: the countdown is over; moves it away and starts the clock and the game's timers.
    void startGame(float dt);
    /// Timer: one second of the clock.
    void TimerMethod(float dt);
    void Open_Pause_Screen();
    void Close_Pause_Screen();
    /// Action of every pause-panel item, by tag.
    void PauseGameMethods(petal::Ref* sender);
    /// Ends the game: high score and the game-over panel.
    void Open_Game_Complete();
    void keyBackClicked() override;

    void visit(petal::Renderer& renderer, const petal::Affine& parentToWorld) override;
    void touchesBegan(const petal::TouchSet& touches) override;
    void touchesEnded(const petal::TouchSet& touches) override;

    const MiniGameRules& rules() const { return rules_; }
    /// The clock's seconds, wherever the game keeps them.
    int remainingSeconds() const { return rules_.secondsSlot ? *rules_.secondsSlot : seconds_; }
    /// The score, wherever the game keeps it.
    int score() const { return rules_.scoreSlot ? *rules_.scoreSlot : score_; }
    /// Sets the score and shows it.
    void setScore(int score);
    /// Adds `seconds` to the clock and shows it.
    void addSeconds(int seconds);
    /// True once the game-over panel is up.
    bool isGameOver() const { return gameOver_; }
    /// True once play has begun: after the countdown, or with the help dismissed when there is
    /// none. The pause button answers from then on.
    bool isPlaying() const { return playing_; }
    /// The last node drawn from the still picture (the background the game lies still under),
    /// or null while the frame draws everything directly.
    const petal::Node* stillThrough() const { return stillThrough_; }
    /// The picture the game and that background are drawn from.
    const petal::StillPicture& stillPicture() const { return still_; }

    // For tests and the runners' routes: the frame's pieces.
    petal::Sprite* pauseButton() const { return pauseButton_; }
    petal::LabelBMFont* clockLabel() const { return clockLabel_; }
    petal::LabelBMFont* scoreLabel() const { return scoreLabel_; }
    petal::Layer* pauseLayer() const { return pauseLayer_; }
    petal::Menu* helpMenu() const { return helpMenu_; }
    petal::Menu* closeMenu() const { return closeMenu_; }
    petal::Menu* restartMenu() const { return restartMenu_; }
    petal::Menu* quitMenu() const { return quitMenu_; }
    petal::Sprite* highScoreBox() const { return highScoreBox_; }
    petal::Sprite* yourScoreBox() const { return yourScoreBox_; }
    petal::LabelBMFont* highScoreLabel() const { return highScoreLabel_; }
    petal::LabelBMFont* yourScoreLabel() const { return yourScoreLabel_; }
    StartMini* countdown() const { return countdown_; }

  protected:
    explicit MiniGameFrame(const MiniGameRules& rules) : rules_(rules) {}
    ~MiniGameFrame() override;

    /// The last step of a game's init(): the frame, the analytics name and the host's home
    /// pop-up hidden.
    void finishFrame();

    /// A new scene of the same game, for the restart.
    virtual petal::Scene* freshScene() const = 0;
    /// Play starts (after the countdown): the game's own timers; the clock is started already.
    virtual void startPlay() {}
    /// The clock ran out: the game hides what it spawned.
    virtual void hideEnemies() {}
    /// A touch began during play at `point` (layer units), before the pause button is tested.
    virtual void touchBeganInPlay(petal::Vec2 /*point*/) {}

    /// Freezes (or thaws) this layer, and its direct children too when `children`.
    void freeze(bool children);
    void thaw(bool children);

  private:
    void buildDisplay();
    void buildPausePanel();
    void buildHelp();
    void pauseIfHit(petal::Vec2 point);
    void closePanel(int tag);
    void restart(int tag);
    void quit(int tag);
    void resetShared() const;
    void leave();
    int& secondsSlot() { return rules_.secondsSlot ? *rules_.secondsSlot : seconds_; }
    void drawStillThrough(const petal::Node* last);

    const MiniGameRules& rules_;
    int seconds_ = 0;
    int score_ = 0;
    bool gameOver_ = false;
    bool playing_ = false;
    StartMini* countdown_ = nullptr;
    petal::Sprite* pauseButton_ = nullptr;
    petal::LabelBMFont* clockLabel_ = nullptr;
    petal::LabelBMFont* scoreLabel_ = nullptr;
    petal::Layer* pauseLayer_ = nullptr;
    petal::Node* pauseBackground_ = nullptr;
    const petal::Node* stillThrough_ = nullptr;
    petal::StillPicture still_;
    petal::Sprite* box_ = nullptr;
    petal::MenuItemImage* closeItem_ = nullptr;
    petal::MenuItemImage* restartItem_ = nullptr;
    petal::MenuItemImage* quitItem_ = nullptr;
    petal::Menu* closeMenu_ = nullptr;
    petal::Menu* restartMenu_ = nullptr;
    petal::Menu* quitMenu_ = nullptr;
    petal::Sprite* highScoreBox_ = nullptr;
    petal::Sprite* yourScoreBox_ = nullptr;
    petal::LabelBMFont* highScoreLabel_ = nullptr;
    petal::LabelBMFont* yourScoreLabel_ = nullptr;
    petal::Menu* helpMenu_ = nullptr;
};

/// The base of game class `Self`: the frame with the factory pair and `Self::kRules`.
template <class Self>
class MiniGameScreen : public MiniGameFrame {
  public:
    /// A new scene holding a new `Self`.
    static petal::Scene* scene() { return ZukSceneOf<Self>(); }
    /// A new `Self`, autoreleased; null if it cannot be initialised.
    static Self* create() { return petal::createNode<Self>(); }

    /// The frame alone, over an empty play area: for games whose play is not built yet.
    bool init() override {
        if (!beginScreen({.keypad = true, .touches = true})) {
            return false;
        }
        finishFrame();
        return true;
    }

  protected:
    MiniGameScreen() : MiniGameFrame(Self::kRules) {}
    petal::Scene* freshScene() const override { return scene(); }
};
