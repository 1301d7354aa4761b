// The window's keys: the back key, F11 for full screen, and held keys that do not repeat.
#include <gtest/gtest.h>

#include "desktop/key_action.h"

namespace runner {
namespace {

TEST(KeyActionTest, KeysOfTheWindow) {
    const struct {
        SDL_Keycode key;
        bool repeat;
        KeyAction action;
    } cases[] = {
        {SDLK_ESCAPE, false, KeyAction::Back},  {SDLK_BACKSPACE, false, KeyAction::Back},
        {SDLK_AC_BACK, false, KeyAction::Back}, {SDLK_F11, false, KeyAction::ToggleFullScreen},
        {SDLK_ESCAPE, true, KeyAction::None},  // held: one back key only
        {SDLK_F11, true, KeyAction::None},     // held: no flicker in and out of full screen
        {SDLK_F10, false, KeyAction::None},     {SDLK_f, false, KeyAction::None},
        {SDLK_RETURN, false, KeyAction::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyAction(c.key, c.repeat), c.action) << c.key << " repeat " << c.repeat;
    }
}

}  // namespace
}  // namespace runner
