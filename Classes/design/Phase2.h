// Phase2.h - PLACEHOLDER for the second design screen, where one nail is painted in close-up.
//
// It shows the chosen background and the close-up of the chosen hand, the home button and the
// back arrow (back to a new Phase1, nothing painted), and follows the design screens' back-key
// rule (DesignControls.h). It reports "Tessaloo_Phase2" and hides the host's home pop-up. The
// real screen (canvas, polish mask, brush, tabs, option lists, diamonds) replaces this class and
// keeps its name and factory pair.
#pragma once

#include "helpers/ZukScreen.h"

class Phase2 : public ZukScreen<Phase2> {
  public:
    bool init() override;
    void keyBackClicked() override;

    /// Home button: on to a new home screen.
    void method_one(petal::Ref* sender);
    /// Back arrow: back to a new first design screen.
    void PreviousAction(petal::Ref* sender);

    /// Use create(); public so that the engine's factory can allocate the class.
    Phase2() = default;
};
