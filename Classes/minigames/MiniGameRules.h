// MiniGameRules.h - how one mini-game's frame differs from the others, as data.
//
// The four games share one frame (MiniGameFrame.h): display, help picture, countdown, clock,
// pause panel, game over and high score, restart, quit and the back key. What differs between
// them is one column of this table each game fills in its own file; the defaults are the jelly
// shooter's.
#pragma once

#include "petal/geometry.h"

/// A scale that follows the window: (times.x * sx + plus.x, times.y * sy + plus.y).
struct MiniGameScale {
    petal::Vec2 times{1.0f, 1.0f};
    petal::Vec2 plus{0.0f, 0.0f};
};

/// What the clock reaching 0 stops before the game-over panel shows.
enum class MiniGameClockEnd {
    /// The layer and its direct children freeze, every timer stops, the enemies are hidden.
    FreezeAllHideEnemies,
    /// The layer and its direct children freeze and every timer stops; enemies stay.
    FreezeAll,
    /// The remaining seconds go back to 60 and the game layer alone freezes.
    ResetSecondsFreezeLayer,
};

struct MiniGameRules {
    const char* screenName = nullptr;    ///< analytics name after "Tessaloo_", the class name
    const char* helpKey = nullptr;       ///< stored bool: show the help picture on entry
    const char* helpPicture = nullptr;   ///< shown on the help background
    const char* background = nullptr;    ///< the game's window-sized scenery, decoded ahead
    const char* highScoreKey = nullptr;  ///< stored int: the best score so far

    MiniGameScale helpBackground{{1.0f, 1.0f}, {0.4f, 0.4f}};
    MiniGameScale pauseBackground{{1.0f, 1.0f}, {0.0f, 0.2f}};

    float displayRaise = 0.0f;  ///< added to every display element's y
    float pauseButtonX = 650.0f;
    float clockPanelX = 100.0f;
    float clockLabelX = 190.0f;
    float layerScale = 1.0f;  ///< of the whole game layer, about its centre

    /// Where the score and the remaining seconds live: a shared global that outlives the
    /// scene, or null for the layer's own (0 and 60 when the frame is built).
    int* scoreSlot = nullptr;
    int* secondsSlot = nullptr;
    /// The clock and score start by showing their values ("%d") rather than "60" and "00".
    bool showsValuesAtStart = false;

    bool countdown = true;  ///< false: play starts as soon as the help picture goes
    petal::Vec2 countdownParking{10000.0f, 1000000.0f};

    bool pausesOnTouchEnd = false;  ///< the pause button reacts when the touch ends, not begins
    bool pauseFreezes = true;       ///< pausing freezes the layer and its children; close thaws
    bool pauseStopsClock = false;   ///< pausing unschedules the clock; close schedules it again

    MiniGameClockEnd clockEnd = MiniGameClockEnd::FreezeAllHideEnemies;
    bool gameOverFreezesAll = false;  ///< the game-over panel first freezes layer and children

    /// Quit and the back key put the shared score and seconds back to 0 and 60.
    bool leavingResetsShared = false;
};
