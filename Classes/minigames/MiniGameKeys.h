// MiniGameKeys.h - the settings-store keys of the mini-games (see state/StoredKeys.h for the
// store and the rest of the keys).
//
// Each game has a help key, true while its help picture is to be shown on its next start (the
// chooser sets all four on opening, the game clears its own when the picture is dismissed and
// sets it again when left by quit or the back key), and a high-score key written by its
// game-over panel when beaten.
#pragma once

namespace StoredKey {

/// bool: each mini-game shows its help picture on its next start.
inline constexpr const char* kBicycleHelp = "BicycleHelp";
inline constexpr const char* kBubbleHelp = "BubbleHelp";
inline constexpr const char* kShootJellyHelp = "ShootJellyHelp";
inline constexpr const char* kSumOnHelp = "SumOnHelp";

/// int: high score of the bicycle, balloon, jelly and Sum On games.
inline constexpr const char* kPlayareaHighScore = "PlayareaHighScore";
inline constexpr const char* kBubbleShooterHighScore = "BubbleShooterHighScore";
inline constexpr const char* kShootTheJellyHighScore = "ShootTheJellyHighScore";
inline constexpr const char* kSumOnPlayareaHighScore = "SumOn_PlayareaHighScore";

}  // namespace StoredKey
