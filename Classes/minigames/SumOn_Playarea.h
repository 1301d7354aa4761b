// SumOn_Playarea.h - Sum On, the number game: tap falling boxes whose numbers add up to the
// target.
//
// A pit of 3 x 3, 4 x 3, 4 x 4 or 3 x 4 numbered boxes (AddBox, values 1..9) falls under gravity
// into a walled pit; the target, drawn from the boxes left, shows at the top. A tapped box is
// chosen (dimmed); reaching the target exactly clears the chosen boxes (2 points each, the next
// clock tick a full second later) and draws a new target after 1.0 s, with box taps ignored for
// 1.5 s; going over releases them. When no box is left a fresh pit is built in a new scene,
// with the clock (var_timer) and score (var_score) carried on. Everything else (help, clock,
// pause, game over) is the mini-game frame; pausing stops the clock but not the boxes.
//
// The world (PhysicsWorld, 32 units a metre) is owned by the layer and stepped every frame once
// play has started; the layer draws its debug view under every sprite. The world and its bodies
// go before the box sprites do.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGameState.h"
#include "state/StoredKeys.h"

class AddBox;
class PhysicsWorld;

/// A pit laid out by hand instead of drawn at random (tests, the runner's routes).
struct SumOnPitRecipe {
    int layout = 0;           ///< 0..3, the rows of the layout table
    std::vector<int> values;  ///< the boxes' values in creation order (at most the grid's size)
    int target = 0;           ///< the first target; 0: drawn from the boxes as usual
};

class SumOn_Playarea : public MiniGameScreen<SumOn_Playarea> {
  public:
    static constexpr MiniGameRules kRules{
        .screenName = "SumOn_Playarea",
        .helpKey = StoredKey::kSumOnHelp,
        .helpPicture = "Hint_Sumon.png",
        .background = "sumon_minigame_bg.png",
        .highScoreKey = StoredKey::kSumOnPlayareaHighScore,
        .helpBackground = {{1.0f, 1.0f}, {0.2f, 0.2f}},
        .scoreSlot = &var_score,
        .secondsSlot = &var_timer,
        .showsValuesAtStart = true,
        .countdown = false,
        .pauseFreezes = false,
        .pauseStopsClock = true,
        .clockEnd = MiniGameClockEnd::ResetSecondsFreezeLayer,
        .leavingResetsShared = true,
    };
    /// Queues as idle work (helpers/ZukAhead.h) the pictures, fonts and labels this game's
    /// first frame would otherwise wait for, the frame's own apart (MiniGameFrame).
    static void prepareAhead();
    /// Tag of the first box; each next box takes the next tag. Twins: box tag - kTwinOffset.
    static constexpr int kFirstBoxTag = 10001;
    static constexpr int kTwinOffset = 9800;
    /// Points per cleared box.
    static constexpr int kPointsPerBox = 2;
    /// Seconds box taps are ignored after a target is reached; seconds to the next target.
    static constexpr float kTapPauseSeconds = 1.5f;
    static constexpr float kNextTargetSeconds = 1.0f;
    static constexpr int kMaxBoxes = 500;

    /// The next pit built (by any Sum On layer) follows `recipe` instead of chance; used once.
    static void setNextPit(std::optional<SumOnPitRecipe> recipe);

    /// Builds the pit, the world, the boxes and the frame.
    bool init() override;

    /// Chooses the grid, builds the pit's edges and the boxes, draws the first target.
    void createNoofBox();
    /// Adds one edge (layout units) to the ground body.
    void createEdge(float x1, float y1, float x2, float y2, int group);
    /// Timer: draws a new target from the boxes left, or moves on to a fresh pit.
    void createNextTarget(float dt);
    /// Timer: box taps are allowed again.
    void getingTouch(float dt);

    /// The frame step: steps the world and moves the sprites.
    void update(float dt) override;
    /// The debug view, under every child.
    void draw(petal::Renderer& renderer, const petal::Affine& nodeToWorld) override;

    int target() const { return target_; }
    int selectionSum() const { return selectionSum_; }
    bool tapsAllowed() const { return tapsAllowed_ == 1; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }
    const std::vector<AddBox*>& boxes() const { return boxes_; }
    PhysicsWorld& world() const { return *world_; }
    petal::Sprite* twinOf(int index) const;
    /// Draws the debug view (on by default; the benchmark measures both).
    void setDebugViewShown(bool shown) { debugView_ = shown; }

    /// Use create(); public so that the engine's factory can allocate the class.
    SumOn_Playarea();

  protected:
    ~SumOn_Playarea() override;
    void touchBeganInPlay(petal::Vec2 point) override;

  private:
    void addBox(petal::Vec2 at, int value);
    void chooseBox(int index);
    void releaseChosen();
    void clearChosen();
    void showTarget(int target);

    int columns_ = 0;
    int rows_ = 0;
    int boxCount_ = 0;
    int lastBoxTag_ = kFirstBoxTag - 1;
    int lastTwinTag_ = 200;
    int boxIndex_ = 0;
    std::vector<AddBox*> boxes_;
    std::vector<petal::LabelBMFont*> boxLabels_;
    std::vector<petal::LabelBMFont*> twinLabels_;
    std::array<int, kMaxBoxes> alive_{};
    int target_ = 0;
    int selectionSum_ = 0;
    int tapsAllowed_ = 1;
    bool debugView_ = true;
    std::unique_ptr<PhysicsWorld> world_;
    petal::Sprite* referenceBox_ = nullptr;
    petal::Sprite* targetPanel_ = nullptr;
    petal::LabelBMFont* targetLabel_ = nullptr;
};
