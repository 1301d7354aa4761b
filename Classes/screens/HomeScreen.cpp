// PLACEHOLDER: see HomeScreen.h.
#include "screens/HomeScreen.h"

#include "helpers/ZukScene.h"
#include "helpers/ZukSound.h"
#include "host/demoClass.h"
#include "state/SharedState.h"

petal::Scene* HomeScreen::scene() {
    return ZukSceneOf<HomeScreen>();
}

HomeScreen* HomeScreen::create() {
    return petal::createNode<HomeScreen>();
}

bool HomeScreen::init() {
    if (!petal::Layer::init()) {
        return false;
    }
    setKeypadEnabled(true);
    return true;
}

void HomeScreen::keyBackClicked() {
    isOpenMore = 0;
    ZukSound::stopAllEffects();
    demoClass::getInstance();
}
