// GameApplication.h - the game's application object: launch, background and foreground.
//
// One per process, made by the host when its drawing surface first exists; the host then calls
// run() (petal/application.h), which runs applicationDidFinishLaunching (after handing the
// screen list to the navigation, app/ScreenList.h, which nothing observes):
//   1. gives analytics the build's tracking identifier (NAILART_ANALYTICS_TRACKING_ID);
//   2. takes the director and its view (the engine's only projection is the 2-D one);
//   3. sets the design resolution to 768 x 1024 with the exact-fit policy;
//   4. LanguageID = stored "MyLanguageCode" if "IsLocalAppLanguage", else the platform's own
//      language number (petal::DeviceLanguage; the home screen maps it to the game's numbering);
//   5. tells the host that number (demoClass::My_LanguageCodeIs);
//   6. stores "Scale_Ratio" = 1.0 and flushes; 7. stores "Ad_Gravity_Bottom" = true and flushes;
//   8. runs SplashActivity::scene(), without transition. No music starts here.
// Background stops the animation loop and, only with sound on, sets music and effects volume to
// 0; foreground restarts the loop and, only with sound on, sets both to 10.
#pragma once

#include "helpers/ZukWindow.h"
#include "petal/application.h"

class GameApplication : public petal::Application {
  public:
    /// Width and height of the design area, in units (portrait).
    static constexpr float kDesignWidth = kZukDesignWidth;
    static constexpr float kDesignHeight = kZukDesignHeight;

    GameApplication() = default;

    /// The launch sequence above; always true.
    bool applicationDidFinishLaunching() override;
    /// Stops the loop; silences the sound when it is switched on.
    void applicationDidEnterBackground() override;
    /// Restarts the loop; restores the sound when it is switched on.
    void applicationWillEnterForeground() override;
};
