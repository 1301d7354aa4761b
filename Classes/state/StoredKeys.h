// StoredKeys.h - the keys of the settings store the game and its host share.
//
// The store is the engine's shared SettingsStore (petal/settings_store.h); on a phone it is the
// host application's own preferences, so both sides read and write these keys. A key never
// written reads as false, 0 or 0.0. Every write the game makes is followed at once by a flush.
#pragma once

namespace StoredKey {

/// bool: the player chose a language in the pop-up, so the device language no longer decides.
inline constexpr const char* kIsLocalAppLanguage = "IsLocalAppLanguage";
/// int 0..10: the language the player chose.
inline constexpr const char* kMyLanguageCode = "MyLanguageCode";
/// float: the last vertical scale applied for the banner; 1.0 at every launch.
inline constexpr const char* kScaleRatio = "Scale_Ratio";
/// bool: the banner sits at the bottom of the screen; written true at every launch.
inline constexpr const char* kAdGravityBottom = "Ad_Gravity_Bottom";
/// bool: the host reported a video advertisement as available (true) or shown (false).
inline constexpr const char* kIsAdColonyAdAvailable = "isAdColonyAdAvailable";

// The mini-games: each has a help key, true while its help picture is to be shown on its next
// start (the chooser sets all four on opening, the game clears its own when the picture is
// dismissed and sets it again when left by quit or the back key), and a high-score key written
// by its game-over panel when beaten.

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
