/*
 * Maps one SDL key code to a window action, dropping repeats first, so holding F11 switches full
 * screen only once.
 */
#include "desktop/key_action.h"

namespace runner {

KeyAction keyAction(SDL_Keycode key, bool repeat) {
    if (repeat) {
        return KeyAction::None;
    }
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return KeyAction::Back;
        case SDLK_F11:
            return KeyAction::ToggleFullScreen;
        default:
            return KeyAction::None;
    }
}

}  // namespace runner
