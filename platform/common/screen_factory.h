// screen_factory.h - the game's screens by class name, for scripts that start on a given screen.
//
// A headless script can jump straight to a screen that no path of the game reaches yet (or that
// takes a long walk to reach) with `open CLASS`. The names and factories are the game's screen
// list (app/ScreenList.h); only its full screens can be opened, pop-ups are opened by their own
// buttons.
#pragma once

#include <string>
#include <string_view>

namespace petal {
class Scene;
}

namespace runner {

/// A new scene for the screen class `name`, autoreleased; null when no screen has that name.
petal::Scene* makeScreenScene(std::string_view name);
/// True when makeScreenScene knows `name`.
bool isScreenName(std::string_view name);
/// The known class names, comma-separated, for messages.
std::string screenNames();
/// The whole screen list, one "NAME KIND" line each ("HomeScreen screen",
/// "LanguageSelection popup"), in the list's order: what `nailart --list-screens` prints.
std::string screenListText();

}  // namespace runner
