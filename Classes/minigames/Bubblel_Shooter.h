// Bubblel_Shooter.h - the balloon shooter, in the mini-game frame (MiniGameFrame.h).
//
// When the clock runs out the balloons stay where they are. Play itself is not built yet: the frame
// runs over an empty play area.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGameKeys.h"
#include "minigames/MiniGameState.h"

class Bubblel_Shooter : public MiniGameScreen<Bubblel_Shooter> {
  public:
    /// How this game's frame differs from the others.
    static constexpr MiniGameRules kRules{
        .screenName = "Bubblel_Shooter",
        .helpKey = StoredKey::kBubbleHelp,
        .helpPicture = "Hint_BaloonHit.png",
        .highScoreKey = StoredKey::kBubbleShooterHighScore,
        .helpBackground = {{1.0f, 1.0f}, {0.2f, 0.2f}},
        .countdownParking = {100000.0f, 100000.0f},
        .clockEnd = MiniGameClockEnd::FreezeAll,
        .gameOverFreezesAll = true,
    };

    /// Use create(); public so that the engine's factory can allocate the class.
    Bubblel_Shooter() = default;

  protected:
    ~Bubblel_Shooter() override = default;
};
