/*
 * Turns sound on and off through the music and effects volumes, with is_Sound_on holding the
 * choice; the background and foreground functions read that switch without changing it, so the
 * choice outlasts a stay in the background.
 */
#include "helpers/SoundControl.h"

#include "helpers/ZukSound.h"
#include "petal/audio_engine.h"
#include "state/SharedState.h"

void applySoundVolumes(float volume) {
    ZukSound::applyMusicVolume(volume);
    ZukSound::applyEffectsVolume(volume);
}

const char* toggleSoundSwitch() {
    // Any value but 1 counts as off, so the toggle then turns the sound on.
    if (is_Sound_on == 1) {
        is_Sound_on = 0;
        applySoundVolumes(kSoundOffVolume);
        return "Setting_sound-off.png";
    }
    is_Sound_on = 1;
    applySoundVolumes(kSoundOnVolume);
    return "Setting_sound-on.png";
}

void silenceSoundForBackground() {
    if (is_Sound_on == 1) {
        applySoundVolumes(kSoundOffVolume);
    }
}

void restoreSoundForForeground() {
    if (is_Sound_on == 1) {
        applySoundVolumes(kSoundOnVolume);
    }
}

void startBackgroundMusic() {
    petal::AudioEngine::shared().playMusic(kBackgroundMusicFile, true);
    ZukSound::applyMusicVolume(kSoundOnVolume);
}
