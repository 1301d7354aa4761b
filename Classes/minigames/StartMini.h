// StartMini.h - the countdown laid over a mini-game before play: 3, 2, 1, go.
//
// A full-screen layer whose background takes every tap. The number picture changes every 1.2 s
// ("Count_3.png", "Count_2.png", "Count_1.png", then "go.png", which stays) and pulses on the
// same beat; the voice counts on its own 1.0 s beat from 0.5 s ("Three_3.ogg" .. "Go.ogg" at
// 3.5 s). The game that adds it (at kZ) moves it out of view when play starts, 4.0 s after it was
// created; it stays attached until the game's scene ends.
#pragma once

#include "helpers/ZukPopup.h"
#include "petal/ref_ptr.h"

namespace petal {
class Animation;
class Menu;
class Sprite;
}  // namespace petal

class StartMini : public ZukPopup<StartMini> {
  public:
    /// z-order of the countdown in its game's layer.
    static constexpr int kZ = 10000000;
    /// Seconds from creation until the game starts play.
    static constexpr float kSecondsToPlay = 4.0f;
    /// Not used by the countdown itself (the game moves it); ZukPopup asks for one.
    static constexpr petal::Vec2 kClosedPosition{10000.0f, 1000000.0f};

    /// Builds the countdown and starts it; false only if the layer cannot be initialised.
    bool init() override;
    /// One step of the spoken count (timer handler).
    void SoundAnimation(float dt);
    /// Action of the background: nothing, so the background takes the tap.
    void BlankAction(petal::Ref* sender);

    /// The number picture.
    petal::Sprite* numberSprite() const { return number_; }
    /// The full-screen background (the menu of its one item), drawn under the number.
    petal::Menu* background() const { return background_; }
    /// 0..4: the spoken numbers said so far.
    int soundStep() const { return soundStep_; }

    /// Use create(); public so that the engine's factory can allocate the class.
    StartMini();

  protected:
    ~StartMini() override;

  private:
    petal::Menu* background_ = nullptr;
    petal::Sprite* number_ = nullptr;
    petal::RefPtr<petal::Animation> countdown_;
    int soundStep_ = 0;
};
