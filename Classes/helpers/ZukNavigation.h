// ZukNavigation.h - moving from one screen to the next.
//
// Stateless: the director keeps the scenes. The old scene is released and destroyed when the
// replacement takes effect, at the start of the next frame step (petal/director.h).
#pragma once

namespace petal {
class Scene;
}

class ZukNavigation {
  public:
    /// Replaces the running scene by `scene` at once, without transition. A null scene is refused
    /// by the director (logged) and the running scene stays.
    static void presentView(petal::Scene* scene);
};
