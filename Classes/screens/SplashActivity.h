// SplashActivity.h - the first scene: the maker's picture with a play picture on it.
//
// Nothing moves on by itself. A touch that ends on the play picture starts the background music
// ("BG.ogg", looping, volume 10) and replaces the scene by a new home screen, without transition;
// a touch ending anywhere else does nothing, and so does any touch after the one that opened the
// home screen. The back key goes to the host (demoClass::getInstance); the splash screen stays.
// It sends no analytics screen name and has no timers.
#pragma once

#include "helpers/ZukScreen.h"

namespace petal {
class Sprite;
}

class SplashActivity : public ZukScreen<SplashActivity> {
  public:
    /// Builds the screen; false only if the layer cannot be initialised.
    bool init() override;

    void touchesEnded(const petal::TouchSet& touches) override;
    void keyBackClicked() override;

    /// The play picture (owned by the layer), for tests and scripts that aim at it.
    petal::Sprite* playSprite() const { return play_; }

  private:
    petal::Sprite* splash_ = nullptr;
    petal::Sprite* play_ = nullptr;
    bool leaving_ = false;  // the home screen is on its way
};
