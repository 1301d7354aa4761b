// SplashActivity.h - the first scene: the maker's picture with a play picture on it.
//
// Nothing moves on by itself. A touch that ends on the play picture starts the background music
// ("BG.ogg", looping, volume 10) and replaces the scene by a new home screen, without transition;
// a touch ending anywhere else does nothing, and so does any touch after the one that opened the
// home screen. The back key goes to the host (demoClass::getInstance); the splash screen stays.
// It sends no analytics screen name and has no timers.
#pragma once

#include "petal/layer.h"

namespace petal {
class Scene;
class Sprite;
}  // namespace petal

class SplashActivity : public petal::Layer {
  public:
    /// A new scene holding a new splash screen.
    static petal::Scene* scene();
    /// A new splash screen, autoreleased; null if it cannot be initialised.
    static SplashActivity* create();

    /// Builds the screen; false only if the layer cannot be initialised.
    bool init() override;

    void touchesBegan(const petal::TouchSet& touches) override;
    void touchesMoved(const petal::TouchSet& touches) override;
    void touchesEnded(const petal::TouchSet& touches) override;
    void keyBackClicked() override;

    /// The play picture (owned by the layer), for tests and scripts that aim at it.
    petal::Sprite* playSprite() const { return play_; }

  private:
    void recordTouch(const petal::TouchSet& touches);

    petal::Size winSize_;
    petal::Sprite* splash_ = nullptr;
    petal::Sprite* play_ = nullptr;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    petal::Vec2 location_;
    bool leaving_ = false;  // the home screen is on its way
};
