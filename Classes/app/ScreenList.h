// ScreenList.h - every screen and pop-up of the game, by the class name the game gives it.
//
// One list serves the runners (`open CLASS`, `expect scene CLASS`, `expect layer CLASS`, the
// trace's scene names, the monkey's visit counts), scripts/screenshots and the tests, so a new
// screen is added here once and every tool knows it. A screen is a layer class shown alone in a
// scene by its scene() factory; a pop-up is a layer class that a screen adds to itself, so it has
// no scene of its own here. A layer is recognised by its exact class (a subclass is not taken for
// its base). The list is also how the screens move on to one another by name
// (helpers/ZukNavigation.h): installScreenNavigation() hands it to the navigation.
#pragma once

#include <span>
#include <string_view>

namespace petal {
class Node;
class Scene;
}  // namespace petal

enum class ScreenKind {
    Screen,  ///< shown alone in a scene; replaces the running scene
    Popup,   ///< added to a screen by that screen's buttons
};

struct ScreenEntry {
    std::string_view name;  ///< the class name as the game spells it: "HomeScreen"
    ScreenKind kind = ScreenKind::Screen;
    /// A new scene showing the screen, autoreleased; null for pop-ups.
    petal::Scene* (*makeScene)() = nullptr;
    /// True when `layer` (may be null) is an object of exactly this class.
    bool (*isInstance)(const petal::Node* layer) = nullptr;
};

/// Every entry, screens first in the order of play, then the pop-ups.
std::span<const ScreenEntry> gameScreens();
/// The entry called `name`, or null.
const ScreenEntry* findScreenEntry(std::string_view name);
/// The entry whose class `layer` is exactly, or null (also for null).
const ScreenEntry* screenEntryOf(const petal::Node* layer);
/// A new scene (autoreleased) of the screen called `name`; null for a pop-up or an unknown name.
petal::Scene* makeListedScreenScene(std::string_view name);
/// Lets ZukNavigation::presentScreenNamed make every screen of the list; done at launch
/// (GameApplication), and by anything that shows the game's screens without launching it.
void installScreenNavigation();
