// PLACEHOLDER: see Phase1.h.
#include "screens/Phase1.h"

#include <cstdio>

#include "helpers/ZukImage.h"
#include "helpers/ZukScene.h"
#include "host/GoogleAnalytics.h"
#include "host/demoClass.h"
#include "petal/director.h"
#include "screens/HomeScreen.h"
#include "state/NailDesignState.h"
#include "state/SharedState.h"

petal::Scene* Phase1::scene() {
    return ZukSceneOf<Phase1>();
}

Phase1* Phase1::create() {
    return petal::createNode<Phase1>();
}

bool Phase1::init() {
    if (!petal::Layer::init()) {
        return false;
    }
    setKeypadEnabled(true);
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);

    char file[32];
    std::snprintf(file, sizeof file, "background-%d.png", Selected_BG);
    ZukImage::imageAdd(this, file, 384.0f, 512.0f);
    std::snprintf(file, sizeof file, "hand_use_%d.png", Selected_Finger);
    ZukImage::imageAdd(this, file, 384.0f, 512.0f);

    GoogleAnalytics::sendScreen("Tessaloo_MiniGame_Phase1");
    return true;
}

void Phase1::keyBackClicked() {
    if (isOpenMore == 1) {
        isOpenMore = 0;
        return;
    }
    petal::Director::shared().replaceScene(HomeScreen::scene());
}
