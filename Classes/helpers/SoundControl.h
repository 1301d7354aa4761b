// SoundControl.h - the game's sound switch and how background and foreground follow it.
//
// There is no mute inside the audio engine: sound off is music and effects volume 0, sound on is
// both at 10. The one switch is `is_Sound_on` (SharedState.h, 1 at every launch). The music,
// "BG.ogg", is started once by the splash screen and never stopped.
#pragma once

/// Volume of music and effects with sound on.
inline constexpr float kSoundOnVolume = 10.0f;
/// Volume of music and effects with sound off.
inline constexpr float kSoundOffVolume = 0.0f;
/// The background music, looping for the rest of the process once started.
inline constexpr const char* kBackgroundMusicFile = "BG.ogg";

/// Sets music and effects volume to `volume`.
void applySoundVolumes(float volume);
/// Flips is_Sound_on and applies the matching volumes; returns the settings button's new image
/// ("Setting_sound-off.png" when now off, "Setting_sound-on.png" when now on).
const char* toggleSoundSwitch();
/// Leaving for the background: volumes 0, only while the switch is on.
void silenceSoundForBackground();
/// Back in the foreground: volumes 10, only while the switch is on.
void restoreSoundForForeground();
/// Starts "BG.ogg" looping, then sets the music volume to 10.
void startBackgroundMusic();
