// key_action.h - what a key pressed in the window does.
//
// Escape, Backspace and a keyboard's Back key are the device's back key; F11 switches the
// window between full screen (the desktop's own resolution) and a window. Repeats of a held
// key do nothing, so holding Escape does not walk back through every screen.
#pragma once

#include <SDL_keycode.h>

namespace runner {

enum class KeyAction {
    None,
    Back,
    ToggleFullScreen,
};

/// The action of key `key`; `repeat` is true for the repeats of a held key.
KeyAction keyAction(SDL_Keycode key, bool repeat);

}  // namespace runner
