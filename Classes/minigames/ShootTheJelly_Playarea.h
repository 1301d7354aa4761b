// ShootTheJelly_Playarea.h - the jelly shooter, in the mini-game frame (MiniGameFrame.h).
//
// Its pause button reacts when the touch ends; the frame's defaults are this game's. Play itself is
// not built yet: the frame runs over an empty play area.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGameKeys.h"
#include "minigames/MiniGameState.h"

class ShootTheJelly_Playarea : public MiniGameScreen<ShootTheJelly_Playarea> {
  public:
    /// How this game's frame differs from the others.
    static constexpr MiniGameRules kRules{
        .screenName = "ShootTheJelly_Playarea",
        .helpKey = StoredKey::kShootJellyHelp,
        .helpPicture = "Hint_ShootTheJellys.png",
        .highScoreKey = StoredKey::kShootTheJellyHighScore,
        .pausesOnTouchEnd = true,
    };

    /// Use create(); public so that the engine's factory can allocate the class.
    ShootTheJelly_Playarea() = default;

  protected:
    ~ShootTheJelly_Playarea() override = default;
};
