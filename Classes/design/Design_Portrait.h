// Design_Portrait.h - PLACEHOLDER for the portrait screen, where the photograph of the hand is
// drawn on with pens and stickers.
//
// It shows "Image_Save.png" (the first design screen's photograph) and the forward arrow, which
// leads to the game complete screen, and follows the design screens' back-key rule
// (DesignControls.h). It reports "Tessaloo_Design_Portrait", hides the host's home pop-up and its
// more-games button. The real screen (canvases, five pens, colours, eraser, stickers, saving)
// replaces this class and keeps its name and factory pair.
#pragma once

#include "helpers/ZukScreen.h"

class Design_Portrait : public ZukScreen<Design_Portrait> {
  public:
    bool init() override;
    void keyBackClicked() override;

    /// Forward arrow: on to the game complete screen.
    void method_one(petal::Ref* sender);

    /// Use create(); public so that the engine's factory can allocate the class.
    Design_Portrait() = default;
};
