// ZukSound.h - one-line sound calls on the engine's shared audio engine.
//
// Effects play once (no looping); most callers forget them, the few that must stop one of their
// own keep the id playEffect returns. The music is set by volume only. Volumes are passed
// as given: the game uses 0 for off and 10 for on (see SoundControl.h).
#pragma once

class ZukSound {
  public:
    /// Plays `file` once as a sound effect; returns its id (0 when nothing plays).
    static unsigned playEffect(const char* file);
    /// Stops the effect `id` playEffect returned; 0 (no effect) is ignored.
    static void stopEffect(unsigned id);
    /// Stops every sound effect; the music goes on.
    static void stopAllEffects();
    /// Sets the background-music volume.
    static void applyMusicVolume(float volume);
    /// Sets the volume of all sound effects.
    static void applyEffectsVolume(float volume);
};
