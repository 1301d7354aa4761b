// ShootTheJelly_Playarea.h - the jelly shooter: jellies fall towards a girl with a gun at the
// bottom centre; touching the upper part of the screen turns her and fires.
//
// Zones by the touch's y: below 311 nothing happens; from 311 up the girl aims (the character
// layer turns about (384, 102.4)); between 311 and 870 she also fires, and moving there keeps
// her firing every frame until the touch ends, wherever the finger goes. Only one shot may be in
// the air below y 612: a new one leaves when the newest has climbed past it or has burst a jelly.
// A shot meeting a jelly below y 900 bursts it (2 points); a jelly at y 350 or lower ends the
// game at once, every jelly hidden. Jellies (tags from 10000) and shots (tags from 1) are never
// removed: burst ones are hidden and parked far outside the window, so the checks walk them all.
// The pause button reacts when the touch ends; the rest of the frame is MiniGameFrame's.
#pragma once

#include <array>
#include <vector>

#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGameState.h"
#include "state/StoredKeys.h"

class ShootTheJelly_Playarea : public MiniGameScreen<ShootTheJelly_Playarea> {
  public:
    /// How this game's frame differs from the others.
    static constexpr MiniGameRules kRules{
        .screenName = "ShootTheJelly_Playarea",
        .helpKey = StoredKey::kShootJellyHelp,
        .helpPicture = "Hint_ShootTheJellys.png",
        .background = "shootjelly_bg.png",
        .highScoreKey = StoredKey::kShootTheJellyHighScore,
        .pausesOnTouchEnd = true,
    };
    /// Queues as idle work (helpers/ZukAhead.h) the pictures, fonts and labels this game's
    /// first frame would otherwise wait for, the frame's own apart (MiniGameFrame).
    static void prepareAhead();
    static constexpr int kFirstJellyTag = 10000;
    static constexpr int kFirstShotTag = 1;
    static constexpr int kPointsPerJelly = 2;
    /// Heights (design units, times sy) of the zones, the shot rule, the hit ceiling and the
    /// losing line.
    static constexpr float kAimFromY = 311.0f;
    static constexpr float kFireBelowY = 870.0f;
    static constexpr float kNextShotFromY = 612.0f;
    static constexpr float kHitBelowY = 900.0f;
    static constexpr float kLosingY = 350.0f;
    /// Where burst jellies and used-up shots are parked.
    static constexpr petal::Vec2 kParking{64564.0f, 564564.0f};
    static constexpr float kDropSeconds = 1.7f;
    static constexpr float kShotSeconds = 2.0f;
    static constexpr int kGirlParts = 6;

    /// Builds the background, the girl and the frame.
    bool init() override;

    /// Timer: drops one jelly.
    void Create_Jelly(float dt);
    /// Fires one shot if the newest one has passed y 612 or burst.
    void Shoot();
    /// The girl's excited bobbing, on top of her idle motions.
    void characterAction();
    /// The frame step: hits, then the losing line.
    void update(float dt) override;

    void touchesMoved(const petal::TouchSet& touches) override;
    void touchesEnded(const petal::TouchSet& touches) override;

    petal::Layer* characterLayer() const { return character_; }
    /// The girl's parts: shoes, dress, left hand, right hand, gun, hair.
    const std::array<petal::Sprite*, kGirlParts>& girlParts() const { return parts_; }
    /// Every jelly dropped and every shot fired, in tag order.
    const std::vector<petal::Sprite*>& jellies() const { return jellies_; }
    const std::vector<petal::Sprite*>& shots() const { return shots_; }
    /// True while a moving touch keeps the gun firing every frame.
    bool isFiringContinuously() const;
    /// Where the next shot starts and flies to (layer units).
    petal::Vec2 muzzlePoint() const;
    petal::Vec2 farPoint() const;

    /// Use create(); public so that the engine's factory can allocate the class.
    ShootTheJelly_Playarea() = default;

  protected:
    ~ShootTheJelly_Playarea() override = default;
    void startPlay() override;
    void hideEnemies() override;
    void touchBeganInPlay(petal::Vec2 point) override;

  private:
    void buildGirl();
    void startIdle();
    void calmDown();
    void aim(petal::Vec2 point);
    void shootTimer(float dt);
    void burst(petal::Sprite* jelly, petal::Sprite* shot);
    bool inPlay() const;

    int nextJellyTag_ = kFirstJellyTag;
    int nextShotTag_ = kFirstShotTag;
    petal::Layer* character_ = nullptr;
    std::array<petal::Sprite*, kGirlParts> parts_{};
    petal::Sprite* muzzle_ = nullptr;
    petal::Sprite* farPoint_ = nullptr;
    std::vector<petal::Sprite*> jellies_;
    std::vector<petal::Sprite*> shots_;
};
