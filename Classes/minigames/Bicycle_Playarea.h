// Bicycle_Playarea.h - the bicycle ride, in the mini-game frame (MiniGameFrame.h).
//
// A girl on a bicycle stays at a fixed x while the road (four tiles on a layer of their own)
// scrolls left by 200 units every 0.19 s. Hurdles, watches and arrows come along in three lanes;
// two buttons move the rider one lane up or down. Riding into a hurdle knocks it over and ends a
// boost; a watch adds 4 seconds and shows a rising "+4 seconds" label; an arrow adds a second
// mover of 220 units for 5 s. The score (Current_Level_Score) is the number of hurdles left of
// the layer's left edge. The whole layer is drawn at 0.85 and the display sits 50 units higher.
//
// Spawned things are never removed: they scroll on for ever and every check walks each kind's
// whole tag range. The layer keeps them in creation order too, so a check never searches the
// children by tag.
#pragma once

#include <array>
#include <vector>

#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGameState.h"
#include "state/StoredKeys.h"

namespace petal {
class LabelTTF;
}

class Bicycle_Playarea : public MiniGameScreen<Bicycle_Playarea> {
  public:
    /// How this game's frame differs from the others.
    static constexpr MiniGameRules kRules{
        .screenName = "Bicycle_Playarea",
        .helpKey = StoredKey::kBicycleHelp,
        .helpPicture = "Hint_Bycicle.png",
        .background = "Bicycle_bg.png",
        .highScoreKey = StoredKey::kPlayareaHighScore,
        .helpBackground = {{1.2f, 1.2f}, {0.0f, 0.0f}},
        .pauseBackground = {{1.3f, 1.3f}, {0.0f, 0.0f}},
        .displayRaise = 50.0f,
        .pauseButtonX = 700.0f,
        .clockPanelX = 50.0f,
        .clockLabelX = 140.0f,
        .layerScale = 0.85f,
        .scoreSlot = &Current_Level_Score,
        .showsValuesAtStart = true,
        .countdownParking = {100000.0f, 100000.0f},
        .pauseStopsClock = true,
        .clockEnd = MiniGameClockEnd::ResetSecondsFreezeLayer,
    };
    /// Queues as idle work (helpers/ZukAhead.h) the pictures, fonts and labels this game's
    /// first frame would otherwise wait for, the frame's own apart (MiniGameFrame).
    static void prepareAhead();

    /// First tag of each kind; the n-th thing of a kind is tagged first + n.
    static constexpr int kFirstHurdleTag = 10000;
    static constexpr int kFirstWatchTag = 20000;
    static constexpr int kFirstArrowTag = 30000;
    /// y of the three lanes' rows, bottom (lane 1) to top.
    static constexpr std::array<float, 3> kLaneRows{350.0f, 505.0f, 655.0f};
    /// Rider's y in lane 1; each lane up adds kLaneStep.
    static constexpr float kRiderY = 420.0f;
    static constexpr float kLaneStep = 140.0f;
    static constexpr float kRiderX = 263.0f;
    /// Units a mover scrolls everything each step, normally and during a boost.
    static constexpr float kMoveStep = 200.0f;
    static constexpr float kBoostStep = 220.0f;
    static constexpr float kMoveSeconds = 0.19f;
    static constexpr float kBoostSeconds = 5.0f;
    static constexpr int kWatchSeconds = 4;
    static constexpr float kHurdleSpacing = 1400.0f;
    static constexpr int kRoadTiles = 4;

    /// Builds the road, the rider, the lane buttons, the first hurdle and the frame.
    bool init() override;

    /// Starts the ride's timers and the tyres, once only.
    void fun_Start_game();
    void fun_btn_UpAction(petal::Ref* sender);
    void fun_btn_DownAction(petal::Ref* sender);
    /// Timer: scrolls the road and everything on it by kMoveStep.
    void fun_backGround_Move(float dt);
    /// Timer during a boost: scrolls by kBoostStep.
    void fun_SpeedAction(float dt);
    /// Timer: the boost is over.
    void fun_Reset_Speed(float dt);
    /// Timer: a new hurdle and maybe a watch and an arrow.
    void fun_Generate_Pattern(float dt);
    /// Timer: collisions in the rider's lane, the lowest tag of each kind first.
    void fun_Check_InterSect(float dt);
    /// Timer: the score, hurdles left of x 0.
    void fun_ProgressFill(float dt);

    bool started() const { return started_ == 1; }
    int lane() const { return lane_; }
    bool boosted() const { return boosted_; }
    petal::Layer* roadLayer() const { return road_; }
    const std::array<petal::Sprite*, kRoadTiles>& roadTiles() const { return tiles_; }
    petal::Sprite* rider() const { return rider_; }
    petal::Sprite* frontTyre() const { return frontTyre_; }
    petal::Sprite* backTyre() const { return backTyre_; }
    petal::Menu* upMenu() const { return upMenu_; }
    petal::Menu* downMenu() const { return downMenu_; }
    petal::LabelTTF* bonusLabel() const { return bonusLabel_; }
    const std::vector<petal::Sprite*>& hurdles() const { return hurdles_; }
    const std::vector<petal::Sprite*>& watches() const { return watches_; }
    const std::vector<petal::Sprite*>& arrows() const { return arrows_; }
    /// True when a thing at height `y` is in lane `lane`'s window.
    static bool inLaneWindow(int lane, float y);

    /// Use create(); public so that the engine's factory can allocate the class.
    Bicycle_Playarea();

  protected:
    ~Bicycle_Playarea() override;
    void startPlay() override;

  private:
    void buildRoad();
    void buildRider();
    void changeLane(petal::MenuItemImage* button, int step);
    void turnTyres();
    void scroll(float step);
    petal::Sprite* place(std::vector<petal::Sprite*>& kind, int firstTag, const char* file,
                         petal::Vec2 at, bool uniformScale);
    petal::Sprite* firstHit(const std::vector<petal::Sprite*>& kind) const;
    void knockOver(petal::Sprite* hurdle);
    void collectWatch(petal::Sprite* watch);
    void collectArrow(petal::Sprite* arrow);
    void endBoost();

    int started_ = 0;
    int lane_ = 1;
    bool boosted_ = false;
    petal::Layer* road_ = nullptr;
    std::array<petal::Sprite*, kRoadTiles> tiles_{};
    petal::Sprite* rider_ = nullptr;
    petal::Sprite* frontTyre_ = nullptr;
    petal::Sprite* backTyre_ = nullptr;
    petal::MenuItemImage* upItem_ = nullptr;
    petal::MenuItemImage* downItem_ = nullptr;
    petal::Menu* upMenu_ = nullptr;
    petal::Menu* downMenu_ = nullptr;
    petal::LabelTTF* bonusLabel_ = nullptr;
    std::vector<petal::Sprite*> hurdles_;
    std::vector<petal::Sprite*> watches_;
    std::vector<petal::Sprite*> arrows_;
};
