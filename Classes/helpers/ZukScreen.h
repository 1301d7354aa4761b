// ZukScreen.h - the base every screen and pop-up of the game is built on.
//
// A screen is a layer class shown alone in a scene; a pop-up is a layer class a screen adds to
// itself (ZukPopup.h). Both start their init() the same way and lay themselves out from a table
// at the top of their file (ZukLayout.h):
//
//     class SplashActivity : public ZukScreen<SplashActivity> { ... };
//
//     bool SplashActivity::init() {
//         if (!beginScreen({.keypad = true, .touches = true})) {
//             return false;
//         }
//         splash_ = placeSprite(kSplash);
//         ...
//
// ZukScreen<Self> gives Self the factory pair every screen has: create() (Self's init() run, the
// layer autoreleased; null when init() fails) and scene() (a new scene holding a new Self).
#pragma once

#include "helpers/ZukLayout.h"
#include "helpers/ZukScene.h"
#include "helpers/ZukWindow.h"
#include "petal/layer.h"

namespace petal {
class Sprite;
}

/// Which inputs a layer takes from the end of beginScreen on.
struct ZukInputs {
    bool keypad = true;    ///< the back key (every screen and pop-up has it)
    bool touches = false;  ///< touch sets, all at once
};

/// An engine layer that knows its window and the last touch point it was given.
class ZukLayer : public petal::Layer {
  public:
    /// Each keeps the touch point (recordTouch); overrides that do more call recordTouch first.
    void touchesBegan(const petal::TouchSet& touches) override { recordTouch(touches); }
    void touchesMoved(const petal::TouchSet& touches) override { recordTouch(touches); }
    void touchesEnded(const petal::TouchSet& touches) override { recordTouch(touches); }

  protected:
    /// The first step of every init(): initialises the engine layer, enables `inputs` and reads
    /// the window's factors. False only when the engine layer cannot be initialised.
    bool beginScreen(ZukInputs inputs);

    /// The window as beginScreen read it.
    const ZukWindow& window() const { return window_; }

    /// A new sprite placed on this layer by `layout` (ZukPlaceSprite).
    petal::Sprite* placeSprite(const ZukSpriteSpec& layout) {
        return ZukPlaceSprite(this, layout, window_);
    }
    /// A new button of `layout` alone in its menu on this layer, calling `handler` of this layer.
    template <class T>
    ZukPlacedButton placeButton(const ZukButtonSpec& layout, void (T::*handler)(petal::Ref*)) {
        return ZukPlaceButton(this, layout, petal::menuHandler(static_cast<T*>(this), handler),
                              window_);
    }
    /// A new button of `layout` calling `handler` of this layer, in no menu yet (ZukMakeButton).
    template <class T>
    petal::MenuItemImage* makeButton(const ZukButtonSpec& layout, void (T::*handler)(petal::Ref*)) {
        return ZukMakeButton(layout, petal::menuHandler(static_cast<T*>(this), handler), window_);
    }

    /// Keeps the first touch of `touches` in this layer's own coordinates; an empty set changes
    /// nothing.
    void recordTouch(const petal::TouchSet& touches);
    /// The last point recordTouch kept, (0, 0) before the first.
    petal::Vec2 touchPoint() const { return touchPoint_; }

    /// Reports to analytics that this screen is shown: "Tessaloo_" followed by `screenName`.
    static void sendScreenName(const char* screenName);

  private:
    ZukWindow window_;
    petal::Vec2 touchPoint_;
};

/// The base of a screen class `Self`: a ZukLayer with the factory pair.
template <class Self>
class ZukScreen : public ZukLayer {
  public:
    /// A new scene holding a new `Self`.
    static petal::Scene* scene() { return ZukSceneOf<Self>(); }
    /// A new `Self`, autoreleased; null if it cannot be initialised.
    static Self* create() { return petal::createNode<Self>(); }
};
