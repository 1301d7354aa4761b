// ZukSound.h - one-line sound calls on the engine's shared audio engine.
//
// Effects are fire-and-forget (no looping); the music is set by volume only. Volumes are passed
// as given: the game uses 0 for off and 10 for on (see SoundControl.h).
#pragma once

class ZukSound {
  public:
    /// Plays `file` once as a sound effect.
    static void playEffect(const char* file);
    /// Stops every sound effect; the music goes on.
    static void stopAllEffects();
    /// Sets the background-music volume.
    static void applyMusicVolume(float volume);
    /// Sets the volume of all sound effects.
    static void applyEffectsVolume(float volume);
};
