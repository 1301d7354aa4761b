// ZukNavigation.h - moving from one screen to the next.
//
// The director keeps the scenes. The old scene is released and destroyed when the replacement
// takes effect, at the start of the next frame step (petal/director.h).
//
// A screen moves on to another by the other's class name ("HomeScreen"), never by its class, so
// no screen needs another's header: the application installs, at launch, the one function that
// makes a screen's scene from its name (app/ScreenList.h). That function is the only state here.
#pragma once

#include <string_view>

namespace petal {
class Scene;
}

class ZukNavigation {
  public:
    /// Makes a new scene (autoreleased) of the screen class `name`; null when it knows no such
    /// screen.
    using SceneMaker = petal::Scene* (*)(std::string_view name);

    /// Replaces the running scene by `scene` at once, without transition. A null scene is refused
    /// by the director (logged) and the running scene stays.
    static void presentView(petal::Scene* scene);
    /// presentView with a new scene of the screen class `name`, built before the running scene is
    /// replaced. A name the installed maker does not know, or no maker at all, is refused with an
    /// Error under "ZukNavigation"; the running scene stays.
    static void presentScreenNamed(std::string_view name);
    /// presentScreenNamed one frame later (petal::Director::replaceSceneNextFrame): the running
    /// screen is drawn once more and takes no input meanwhile, and the new one is built and first
    /// drawn in a frame of its own. For a screen that photographs itself as it leaves. A name the
    /// maker does not know is refused then, as by presentScreenNamed.
    static void presentScreenNamedNextFrame(std::string_view name);
    /// Installs the maker presentScreenNamed uses (null: none); replaces the one before.
    static void setSceneMaker(SceneMaker maker);
};
