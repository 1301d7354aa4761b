#include "screens/LanguageSelection.h"

#include <cstdio>

#include "helpers/ZukButton.h"
#include "helpers/ZukButtonImage.h"
#include "helpers/ZukNavigation.h"
#include "helpers/ZukScene.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukWindow.h"
#include "host/GoogleAnalytics.h"
#include "host/demoClass.h"
#include "petal/director.h"
#include "petal/log.h"
#include "petal/menu_item.h"
#include "petal/settings_store.h"
#include "petal/sprite.h"
#include "petal/touch.h"
#include "screens/HomeScreen.h"
#include "state/SharedState.h"
#include "state/StoredKeys.h"

namespace {

constexpr const char* kTag = "LanguageSelection";
constexpr const char* kClickSound = "Button_Sound_5.ogg";
// Three columns, four rows; language i at column i % 3 of row i / 3.
constexpr float kColumns[3] = {180.0f, 380.0f, 580.0f};
constexpr float kRows[4] = {740.0f, 570.0f, 400.0f, 240.0f};

}  // namespace

LanguageSelection* LanguageSelection::create() {
    return petal::createNode<LanguageSelection>();
}

petal::Scene* LanguageSelection::scene() {
    return ZukSceneOf<LanguageSelection>();
}

LanguageSelection::~LanguageSelection() {
    if (multi == this) {
        multi = nullptr;
    }
}

petal::Vec2 LanguageSelection::languageButtonPosition(int languageID) {
    if (languageID < 0 || languageID >= kLanguageCount) {
        return {};
    }
    return {kColumns[languageID % 3], kRows[languageID / 3]};
}

bool LanguageSelection::init() {
    if (!petal::Layer::init()) {
        return false;
    }
    setKeypadEnabled(true);
    setTouchEnabled(true);

    const ZukWindow window = ZukWindow::current();
    winSize_ = window.size;
    scaleX_ = window.sx;
    scaleY_ = window.sy;
    const float uniform = window.s;

    backgroundItem_ = ZukButtonImage::imageAdd("PopUp_Bg.png", "PopUp_Bg.png", this,
                                               &LanguageSelection::Button_TouchMethod);
    backgroundItem_->setScaleX(scaleX_);
    backgroundItem_->setScaleY(scaleY_);
    backgroundItem_->setTag(kBackgroundTag);
    petal::Sprite* box = petal::Sprite::createWithFile("PopUp_Box.png");
    const petal::Size itemSize = backgroundItem_->contentSize();
    box->setPosition({itemSize.width / 2.0f, itemSize.height / 2.0f});
    backgroundItem_->addChild(box);
    ZukButton::btnAdd(backgroundItem_, this, 384.0f, 512.0f);

    closeItem_ = ZukButtonImage::imageAdd("PopUp_Close.png", "PopUp_Close.png", this,
                                          &LanguageSelection::Button_TouchMethod);
    ZukButtonImage::applyScale(closeItem_, uniform);
    closeItem_->setTag(kCloseTag);
    ZukButton::btnAdd(closeItem_, this, 675.0f, 850.0f);

    for (int i = 0; i < kLanguageCount; ++i) {
        char file[32];
        std::snprintf(file, sizeof file, "Language_%d.png", i);
        petal::MenuItemImage* item =
            ZukButtonImage::imageAdd(file, file, this, &LanguageSelection::Button_TouchMethod);
        ZukButtonImage::applyScale(item, 0.6f * uniform);
        item->setTag(i);
        const petal::Vec2 at = languageButtonPosition(i);
        ZukButton::btnAdd(item, this, at.x, at.y);
        languageItems_[static_cast<size_t>(i)] = item;
    }

    GoogleAnalytics::sendScreen("Tessaloo_LanguageSelection");
    return true;
}

petal::MenuItemImage* LanguageSelection::languageItem(int languageID) const {
    if (languageID < 0 || languageID >= kLanguageCount) {
        return nullptr;
    }
    return languageItems_[static_cast<size_t>(languageID)];
}

void LanguageSelection::Button_TouchMethod(petal::Ref* sender) {
    const auto* item = dynamic_cast<petal::Node*>(sender);
    if (item == nullptr) {
        return;
    }
    const int tag = item->tag();
    if (tag == kCloseTag) {
        close();
    } else if (tag >= 0 && tag < kLanguageCount) {
        chooseLanguage(tag);
    }
}

void LanguageSelection::close() {
    ZukSound::playEffect(kClickSound);
    demoClass::ZukPromotion_ShowMoreButton();
    demoClass::ZukPromotion_ShowHomeScreenPopup(true);
    isLangOpen = 0;
    setPosition(kClosedPosition);
}

void LanguageSelection::chooseLanguage(int languageID) {
    ZukSound::stopAllEffects();
    ZukSound::playEffect(kClickSound);
    LanguageID = languageID;
    petal::SettingsStore& store = petal::SettingsStore::shared();
    store.setBool(StoredKey::kIsLocalAppLanguage, true);
    store.flush();
    store.setInt(StoredKey::kMyLanguageCode, languageID);
    store.flush();
    setPosition(kClosedPosition);
    ZukNavigation::presentView(HomeScreen::scene());
    isLangOpen = 0;
}

void LanguageSelection::recordTouch(const petal::TouchSet& touches) {
    if (!touches.empty()) {
        location_ = convertToNodeSpace(touches.front()->location());
    }
}

void LanguageSelection::touchesBegan(const petal::TouchSet& touches) {
    recordTouch(touches);
}

void LanguageSelection::touchesMoved(const petal::TouchSet& touches) {
    recordTouch(touches);
}

void LanguageSelection::touchesEnded(const petal::TouchSet& touches) {
    recordTouch(touches);
    petal::logDebug(kTag, "touch ended at (%g, %g)", location_.x, location_.y);
}

void LanguageSelection::keyBackClicked() {
    demoClass::ZukPromotion_ShowMoreButton();
}
