#include "screens/SplashActivity.h"

#include "helpers/SoundControl.h"
#include "helpers/ZukNavigation.h"
#include "helpers/ZukScene.h"
#include "helpers/ZukWindow.h"
#include "host/demoClass.h"
#include "petal/director.h"
#include "petal/sprite.h"
#include "petal/touch.h"
#include "screens/HomeScreen.h"

petal::Scene* SplashActivity::scene() {
    return ZukSceneOf<SplashActivity>();
}

SplashActivity* SplashActivity::create() {
    return petal::createNode<SplashActivity>();
}

bool SplashActivity::init() {
    if (!petal::Layer::init()) {
        return false;
    }
    setKeypadEnabled(true);
    setTouchEnabled(true);

    const ZukWindow window = ZukWindow::current();
    winSize_ = window.size;
    demoClass::ZukPromotion_HideMoreButton();

    scaleX_ = window.sx;
    scaleY_ = window.sy;

    splash_ = petal::Sprite::createWithFile("splash_zorbly_portarit.png");
    splash_->setPosition({384.0f, 512.0f});
    splash_->setScaleX(scaleX_);
    splash_->setScaleY(scaleY_);
    addChild(splash_);

    play_ = petal::Sprite::createWithFile("play_portrait.png");
    play_->setPosition({398.0f, 177.0f});
    play_->setScaleX(scaleX_);
    play_->setScaleY(scaleY_);
    addChild(play_);
    return true;
}

void SplashActivity::recordTouch(const petal::TouchSet& touches) {
    if (!touches.empty()) {
        location_ = convertToNodeSpace(touches.front()->location());
    }
}

void SplashActivity::touchesBegan(const petal::TouchSet& touches) {
    recordTouch(touches);
}

void SplashActivity::touchesMoved(const petal::TouchSet& touches) {
    recordTouch(touches);
}

void SplashActivity::touchesEnded(const petal::TouchSet& touches) {
    recordTouch(touches);
    // A second finger lifting on the play picture in the same frame must not build a second home
    // screen: the first successful tap ends this screen.
    if (touches.empty() || leaving_ || !play_->boundingBox().containsPoint(location_)) {
        return;
    }
    leaving_ = true;
    startBackgroundMusic();
    ZukNavigation::presentView(HomeScreen::scene());
}

void SplashActivity::keyBackClicked() {
    demoClass::getInstance();
}
