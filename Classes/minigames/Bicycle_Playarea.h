// Bicycle_Playarea.h - the bicycle ride, in the mini-game frame (MiniGameFrame.h).
//
// Its score lives in Current_Level_Score; the whole layer is drawn at 0.85 and the display
// sits 50 units higher. Play itself is not built yet: the frame runs over an empty play area.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/MiniGameKeys.h"
#include "minigames/MiniGameState.h"

class Bicycle_Playarea : public MiniGameScreen<Bicycle_Playarea> {
  public:
    /// How this game's frame differs from the others.
    static constexpr MiniGameRules kRules{
        .screenName = "Bicycle_Playarea",
        .helpKey = StoredKey::kBicycleHelp,
        .helpPicture = "Hint_Bycicle.png",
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

    /// Use create(); public so that the engine's factory can allocate the class.
    Bicycle_Playarea() = default;

  protected:
    ~Bicycle_Playarea() override = default;
};
