// screen_factory.h - the game's screens by class name, for scripts that start on a given screen.
//
// A headless script can jump straight to a screen that no path of the game reaches yet (or that
// takes a long walk to reach) with `open CLASS`. Only full screens are listed; pop-ups are
// opened by their own buttons.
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

}  // namespace runner
