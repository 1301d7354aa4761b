// petal/layer.h - a window-sized node that can receive touches and the back key.
//
// A layer is as large as the window (the design area) when it is initialised, is placed by its
// lower-left corner and turns and scales about its anchor, the centre. It takes part in input
// only while it is in the running scene: it registers with the touch and keypad dispatchers when
// it enters the running tree and unregisters when it leaves, so a layer of a suspended or
// replaced scene hears nothing. Registration comes before the layer's children enter, so a
// parent is registered before its children.
//
// Touches arrive in one of two modes: all at once (the default; touchesBegan/Moved/Ended/
// Cancelled receive the event's touch set) or one by one (touchBegan and friends, with a
// priority and optional swallowing; see TouchDispatcher). Subclasses override the handlers, or
// registerWithTouchDispatcher() to register differently.
#pragma once

#include "petal/keypad_dispatcher.h"
#include "petal/node.h"
#include "petal/touch_dispatcher.h"

namespace petal {

/// How a layer receives touches.
enum class TouchMode {
    AllAtOnce,  ///< touch-set handlers
    OneByOne,   ///< single-touch handlers with a priority and optional swallowing
};

class Layer : public Node,
              public SingleTouchDelegate,
              public TouchSetDelegate,
              public KeypadDelegate {
  public:
    /// A new window-sized layer, autoreleased.
    static Layer* create();
    /// Sizes the layer to the window, anchor centre, placed by its lower-left corner.
    bool init() override;

    bool isTouchEnabled() const { return touchEnabled_; }
    /// Starts or stops touch delivery (at once when running, else from the next onEnter).
    void setTouchEnabled(bool enabled);
    TouchMode touchMode() const { return touchMode_; }
    void setTouchMode(TouchMode mode);
    /// Priority of the one-by-one registration (lower is asked first); default 0.
    int touchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);
    /// Whether a touch claimed in one-by-one mode is kept from later receivers; default true.
    bool swallowsTouches() const { return swallowsTouches_; }
    void setSwallowsTouches(bool swallows);

    bool isKeypadEnabled() const { return keypadEnabled_; }
    /// Starts or stops back-key delivery (at once when running, else from the next onEnter).
    void setKeypadEnabled(bool enabled);

    /// Registers this layer with the touch dispatcher by its mode, priority and swallowing.
    /// Called while running with touches enabled; overrides register as they need.
    virtual void registerWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

    /// One-by-one mode: return true to claim the touch. The base claims nothing.
    bool touchBegan(Touch* touch) override;
    /// The back key; the base does nothing.
    void keyBackClicked() override {}

    /// Use the create functions; public so that createNode can allocate the class.
    Layer();

  protected:
    ~Layer() override;

  private:
    void unregisterTouches();
    void refreshTouchRegistration();

    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
    bool touchRegistered_ = false;
    bool keypadRegistered_ = false;
};

}  // namespace petal
