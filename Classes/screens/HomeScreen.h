// HomeScreen.h - PLACEHOLDER for the home screen, so that the splash screen has a screen to open.
//
// It builds an empty layer with the back key enabled; the back key stops all sound effects and
// hands the key to the host (demoClass::getInstance), as the real home screen does when no
// pop-up is open. The real home screen (title pictures, buttons, settings panel, pop-ups,
// language resolution, analytics) replaces this class and keeps its name and factory pair.
#pragma once

#include "petal/layer.h"

namespace petal {
class Scene;
}

class HomeScreen : public petal::Layer {
  public:
    /// A new scene holding a new home screen.
    static petal::Scene* scene();
    /// A new home screen, autoreleased; null if it cannot be initialised.
    static HomeScreen* create();

    bool init() override;
    void keyBackClicked() override;
};
