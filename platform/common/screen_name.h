// screen_name.h - which screen is showing, and which pop-ups can be seen on it, by the names of
// the game's screen list (app/ScreenList.h).
//
// A screen is a layer class wrapped in a scene by its scene() factory, so the screen's name is
// the list's name of the first layer among the scene's children ("SplashActivity",
// "HomeScreen"). A layer whose class is not in the list is named kUnlistedLayerName, with one
// warning per class so the list can be completed; a scene without a layer child is named
// kSceneWithoutLayerName. While a transition plays, the screen is the transition's incoming
// scene: where the game is going. Nothing here allocates after the first warning for a class,
// so asking every frame is cheap.
//
// A layer counts as shown on the screen only when it can be seen: it and all its ancestors are
// visible and not scaled to 0 on either axis, and its bounding box in world space meets the
// window (0..winSize in design units). Pop-ups close by moving far outside the window, so a
// closed pop-up that is still a child of its screen is not shown.
#pragma once

#include <string_view>

namespace petal {
class Node;
class Scene;
}  // namespace petal

namespace runner {

/// The name of a layer whose class the screen list does not hold.
inline constexpr std::string_view kUnlistedLayerName = "UnlistedLayer";
/// The name of a scene that has no layer child.
inline constexpr std::string_view kSceneWithoutLayerName = "SceneWithoutLayer";

/// The scene that stands for the current screen: the running scene, or the incoming scene of
/// a running transition; null when nothing runs.
petal::Scene* currentScreenScene();
/// The screen name of `scene` (see the file comment); empty for null.
std::string_view screenNameOf(petal::Scene* scene);
/// screenNameOf(currentScreenScene()).
std::string_view currentScreenName();
/// True when `node` can be seen in the window (see the file comment).
bool isShownInWindow(const petal::Node& node);
/// True when a layer of the listed class `name` is shown anywhere in the current screen
/// scene's tree (the screen itself or a pop-up opened on it). False for a name not in the list.
bool screenShowsLayerNamed(std::string_view name);

}  // namespace runner
