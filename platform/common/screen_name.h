// screen_name.h - which screen is showing, by the class name of its layer.
//
// A screen is a layer class wrapped in a scene by its scene() factory, so the screen's name is
// the demangled C++ class of the first layer among the scene's children ("SplashActivity",
// "HomeScreen"); a scene without a layer child is named by its own class. While a transition
// plays, the screen is the transition's incoming scene: where the game is going. Names are
// found through RTTI and kept per class, so asking every frame allocates nothing after the
// first time.
//
// Pop-ups are layers added to a screen; screenHasLayerNamed finds them by class.
#pragma once

#include <string_view>

namespace petal {
class Scene;
}

namespace runner {

/// The scene that stands for the current screen: the running scene, or the incoming scene of
/// a running transition; null when nothing runs.
petal::Scene* currentScreenScene();
/// The screen name of `scene` (see the file comment); empty for null.
std::string_view screenNameOf(petal::Scene* scene);
/// screenNameOf(currentScreenScene()).
std::string_view currentScreenName();
/// True when a layer of class `name` is anywhere in the current screen scene's tree (a screen
/// or a pop-up opened on it; a pop-up closed by moving it away still counts until removed).
bool screenHasLayerNamed(std::string_view name);

}  // namespace runner
