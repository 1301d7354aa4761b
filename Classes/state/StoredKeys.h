// StoredKeys.h - the keys of the settings store the game and its host share.
//
// The store is the engine's shared SettingsStore (petal/settings_store.h); on a phone it is the
// host application's own preferences, so both sides read and write these keys. A key never
// written reads as false, 0 or 0.0. Every write the game makes is followed at once by a flush.
// The mini-games' help and high-score keys live with them (minigames/MiniGameKeys.h, included
// here so that this header still names every key).
#pragma once

#include "minigames/MiniGameKeys.h"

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

}  // namespace StoredKey
