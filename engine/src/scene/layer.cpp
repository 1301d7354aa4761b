/*
 * Keeps a window-sized node registered for touches and keys while it is running. The setters store
 * what is wanted, and the registered flags record what the dispatchers currently hold. onEnter
 * registers according to those wishes, onExit withdraws, and a change made in between is applied
 * at once.
 */
#include "petal/layer.h"

#include "scene/window_sized.h"

namespace petal {

Layer::Layer() = default;
Layer::~Layer() = default;

Layer* Layer::create() {
    return createNode<Layer>();
}

bool Layer::init() {
    if (!Node::init()) {
        return false;
    }
    makeWindowSized(*this);
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) {
        return;
    }
    touchEnabled_ = enabled;
    refreshTouchRegistration();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ != mode) {
        touchMode_ = mode;
        refreshTouchRegistration();
    }
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ != priority) {
        touchPriority_ = priority;
        refreshTouchRegistration();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ != swallows) {
        swallowsTouches_ = swallows;
        refreshTouchRegistration();
    }
}

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) {
        return;
    }
    keypadEnabled_ = enabled;
    // The wish is stored either way; onEnter acts on it later.
    if (!isRunning()) {
        return;
    }
    if (enabled && !keypadRegistered_) {
        // The flag takes addDelegate's answer, so a refused registration is tried again at the
        // next onEnter.
        keypadRegistered_ = KeypadDispatcher::shared().addDelegate(this);
    } else if (!enabled && keypadRegistered_) {
        KeypadDispatcher::shared().removeDelegate(this);
        keypadRegistered_ = false;
    }
}

void Layer::registerWithTouchDispatcher() {
    if (touchMode_ == TouchMode::OneByOne) {
        TouchDispatcher::shared().addSingleTouchDelegate(this, touchPriority_, swallowsTouches_);
    } else {
        // Priority and swallowing count only in OneByOne mode; here the priority is fixed at 0.
        TouchDispatcher::shared().addTouchSetDelegate(this, 0);
    }
}

// Withdraws from both lists because setTouchMode has already changed the mode by then, so
// touchMode_ no longer tells which list the layer is in.
void Layer::unregisterTouches() {
    TouchDispatcher::shared().removeSingleTouchDelegate(this);
    TouchDispatcher::shared().removeTouchSetDelegate(this);
    touchRegistered_ = false;
}

// Registers afresh so that the dispatcher receives the new mode, priority and swallowing. With
// touches just disabled, it stops after withdrawing.
void Layer::refreshTouchRegistration() {
    if (!isRunning()) {
        return;
    }
    if (touchRegistered_) {
        unregisterTouches();
    }
    if (touchEnabled_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    }
}

void Layer::onEnter() {
    // Registered before the children enter, so parents come before children.
    if (touchEnabled_ && !touchRegistered_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    }
    if (keypadEnabled_ && !keypadRegistered_) {
        keypadRegistered_ = KeypadDispatcher::shared().addDelegate(this);
    }
    Node::onEnter();
}

// The enabled settings survive, so entering again restores both registrations.
void Layer::onExit() {
    if (touchRegistered_) {
        unregisterTouches();
    }
    if (keypadRegistered_) {
        KeypadDispatcher::shared().removeDelegate(this);
        keypadRegistered_ = false;
    }
    Node::onExit();
}

bool Layer::touchBegan(Touch* /*touch*/) {
    return false;
}

}  // namespace petal
