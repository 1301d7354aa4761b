#include "screens/SplashActivity.h"

#include "helpers/SoundControl.h"
#include "helpers/ZukNavigation.h"
#include "host/demoClass.h"
#include "petal/sprite.h"

namespace {

// ---- Layout, in build order --------------------------------------------------------------------

constexpr ZukSpriteSpec kSplash{"splash_zorbly_portarit.png", {384.0f, 512.0f}, ZukStretch()};
// Above the splash picture: added after it.
constexpr ZukSpriteSpec kPlay{"play_portrait.png", {398.0f, 177.0f}, ZukStretch()};

}  // namespace

bool SplashActivity::init() {
    if (!beginScreen({.keypad = true, .touches = true})) {
        return false;
    }
    demoClass::ZukPromotion_HideMoreButton();
    splash_ = placeSprite(kSplash);
    play_ = placeSprite(kPlay);
    return true;
}

void SplashActivity::touchesEnded(const petal::TouchSet& touches) {
    recordTouch(touches);
    // A second finger lifting on the play picture in the same frame must not build a second home
    // screen: the first successful tap ends this screen.
    if (touches.empty() || leaving_ || !play_->boundingBox().containsPoint(touchPoint())) {
        return;
    }
    leaving_ = true;
    startBackgroundMusic();
    ZukNavigation::presentScreenNamed("HomeScreen");
}

void SplashActivity::keyBackClicked() {
    demoClass::getInstance();
}
