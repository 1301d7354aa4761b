// Bubblel_Shooter.h - the balloon shooter, in the mini-game frame (MiniGameFrame.h).
//
// Balloons rise from below the window; a bow in the lower-left corner turns towards every touch
// and looses an arrow, at most one every 0.6 s. An arrow that meets a balloon on screen pops it
// (one point) and is spent. Balloons that reach the top simply leave.
//
// Objects are paired by tag, k counting from 0 in creation order: balloon kFirstBalloonTag + k
// belongs to hit zone kFirstHitZoneTag + k, flying arrow kFirstArrowTag + k to shot
// kFirstShotTag + k. Nothing spawned is ever removed: popped pairs are hidden, stopped and parked
// at kParkedAt, far outside the window, and balloons that left stay above it until the scene
// ends. When the clock runs out the balloons stay where they are, frozen.
#pragma once

#include <vector>

#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGameState.h"
#include "state/StoredKeys.h"

namespace petal {
class Layer;
class Sprite;
}  // namespace petal

class Bubblel_Shooter : public MiniGameScreen<Bubblel_Shooter> {
  public:
    /// How this game's frame differs from the others.
    static constexpr MiniGameRules kRules{
        .screenName = "Bubblel_Shooter",
        .helpKey = StoredKey::kBubbleHelp,
        .helpPicture = "Hint_BaloonHit.png",
        .background = "Baloon_bg.png",
        .highScoreKey = StoredKey::kBubbleShooterHighScore,
        .helpBackground = {{1.0f, 1.0f}, {0.2f, 0.2f}},
        .countdownParking = {100000.0f, 100000.0f},
        .clockEnd = MiniGameClockEnd::FreezeAll,
        .gameOverFreezesAll = true,
    };
    /// Queues as idle work (helpers/ZukAhead.h) the pictures, fonts and labels this game's
    /// first frame would otherwise wait for, the frame's own apart (MiniGameFrame).
    static void prepareAhead();

    static constexpr int kFirstHitZoneTag = 10000;
    static constexpr int kFirstShotTag = 1;
    static constexpr int kFirstBalloonTag = 12000;
    static constexpr int kFirstArrowTag = 5000;
    /// Seconds between two arrows at the most; seconds between two balloons.
    static constexpr float kReloadSeconds = 0.6f;
    static constexpr float kBalloonSeconds = 1.0f;
    /// Seconds a shot takes to reach the aim point.
    static constexpr float kShotSeconds = 2.0f;
    /// Where popped objects are parked, out of play.
    static constexpr petal::Vec2 kParkedAt{64564.0f, 564564.0f};

    /// Builds the background, the bow and the frame.
    bool init() override;

    /// Launches one balloon and its hit zone from below the window.
    void Create_Baloon(float dt = 0.0f);
    /// Looses one arrow towards the aim point if the bow is loaded.
    void Shoot();
    /// The bow is loaded again.
    void isShootMethod();
    /// The frame step: the hit test.
    void update(float dt) override;

    void touchesMoved(const petal::TouchSet& touches) override;

    bool canShoot() const { return canShoot_; }
    /// How many balloons, shots launched so far.
    int balloonCount() const { return nextBalloonTag_ - kFirstBalloonTag; }
    int shotCount() const { return nextShotTag_ - kFirstShotTag; }
    petal::Layer* bowLayer() const { return bowLayer_; }
    petal::Sprite* bow() const { return bow_; }
    petal::Sprite* loadedArrow() const { return loadedArrow_; }
    petal::Sprite* aimPoint() const { return aimPoint_; }

    /// Use create(); public so that the engine's factory can allocate the class.
    Bubblel_Shooter() = default;

  protected:
    ~Bubblel_Shooter() override = default;
    void startPlay() override;
    void touchBeganInPlay(petal::Vec2 point) override;

  private:
    void aimAt(petal::Vec2 point);
    bool popIfHit(size_t balloon);
    static void park(petal::Node* node);

    int nextHitZoneTag_ = kFirstHitZoneTag;
    int nextShotTag_ = kFirstShotTag;
    int nextBalloonTag_ = kFirstBalloonTag;
    int nextArrowTag_ = kFirstArrowTag;
    bool canShoot_ = true;
    bool playing_ = false;
    petal::Layer* bowLayer_ = nullptr;
    petal::Sprite* bow_ = nullptr;
    petal::Sprite* loadedArrow_ = nullptr;
    petal::Sprite* arrowTip_ = nullptr;
    petal::Sprite* aimPoint_ = nullptr;
    // The spawned objects by k, that is in tag order, for the hit test; children of this layer
    // for as long as it lives.
    std::vector<petal::Node*> hitZones_;
    std::vector<petal::Node*> balloons_;
    std::vector<petal::Node*> shots_;
    std::vector<petal::Node*> arrows_;
};
