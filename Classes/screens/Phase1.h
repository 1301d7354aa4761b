// Phase1.h - PLACEHOLDER for the first design screen, the target of the home screen's Play button.
//
// It shows the chosen background and hand and has a working back key: with a chooser flagged
// open (isOpenMore 1) the key only clears the flag, otherwise it replaces the scene by a new home
// screen. It tells the host to hide its home pop-up and reports "Tessaloo_MiniGame_Phase1". The
// real first design screen (hand, nails, rings, option panels, photograph) replaces this class
// and keeps its name and factory pair.
#pragma once

#include "helpers/ZukScreen.h"

class Phase1 : public ZukScreen<Phase1> {
  public:
    /// Builds the screen; false only if the layer cannot be initialised.
    bool init() override;
    void keyBackClicked() override;

    /// Use create(); public so that the engine's factory can allocate the class.
    Phase1() = default;
};
