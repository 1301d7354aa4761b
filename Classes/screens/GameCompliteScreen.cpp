#include "screens/GameCompliteScreen.h"

#include <cstdio>
#include <string>

#include "helpers/ZukButton.h"
#include "helpers/ZukButtonImage.h"
#include "helpers/ZukScene.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukWindow.h"
#include "host/GoogleAnalytics.h"
#include "host/demoClass.h"
#include "petal/director.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/menu_item.h"
#include "petal/sprite.h"
#include "petal/texture_cache.h"
#include "petal/touch.h"
#include "screens/HomeScreen.h"

namespace {

constexpr const char* kTag = "GameCompliteScreen";

// True when `path` can be opened for reading; the file is closed again at once.
bool canOpenForReading(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace

petal::Scene* GameCompliteScreen::scene() {
    return ZukSceneOf<GameCompliteScreen>();
}

GameCompliteScreen* GameCompliteScreen::create() {
    return petal::createNode<GameCompliteScreen>();
}

bool GameCompliteScreen::init() {
    if (!petal::Layer::init()) {
        return false;
    }
    setTouchEnabled(true);
    setKeypadEnabled(true);

    // A picture cached under the same name from an earlier showing must not come back.
    petal::TextureCache::shared().removeAll();
    petal::TextureCache::discardShared();

    const ZukWindow window = ZukWindow::current();
    const float scaleX = window.sx;
    const float scaleY = window.sy;

    const std::string writable = petal::FileUtils::shared().writablePath();
    const std::string path = writable + demoClass::kSharedPictureName;
    if (!writable.empty() && canOpenForReading(path)) {
        picture_ = petal::Sprite::createWithFile(path);
        picture_->setPosition({384.0f, 462.0f});
    } else {
        picture_ = petal::Sprite::create();
        picture_->setPosition({384.0f, 512.0f});
    }
    addChild(picture_);
    picture_->setScaleY(scaleY * 1.13f);

    replayItem_ =
        ZukButtonImage::imageAdd("Setting_replay.png", "", this, &GameCompliteScreen::replayGame);
    replayItem_->setScaleX(scaleX);
    replayItem_->setScaleY(scaleY * 0.8f);
    replayMenu_ = ZukButton::btnAdd(replayItem_, this, 633.0f, 180.0f);

    GoogleAnalytics::sendScreen("Tessaloo_GameCompliteScreen");
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    demoClass::ZukPromotion_HideMoreButton();
    return true;
}

void GameCompliteScreen::replayGame(petal::Ref* /*sender*/) {
    ZukSound::playEffect("Button.ogg");
    petal::Director::shared().replaceScene(HomeScreen::scene());
}

void GameCompliteScreen::keyBackClicked() {
    ZukSound::stopAllEffects();
    petal::Director::shared().replaceScene(HomeScreen::scene());
}

void GameCompliteScreen::recordTouch(const petal::TouchSet& touches, const char* phase) {
    if (touches.empty()) {
        return;
    }
    location_ = touches.front()->location();
    petal::logDebug(kTag, "touch %s at (%g, %g)", phase, location_.x, location_.y);
}

void GameCompliteScreen::touchesBegan(const petal::TouchSet& touches) {
    recordTouch(touches, "began");
}

void GameCompliteScreen::touchesMoved(const petal::TouchSet& touches) {
    recordTouch(touches, "moved");
}

void GameCompliteScreen::touchesEnded(const petal::TouchSet& touches) {
    recordTouch(touches, "ended");
}
