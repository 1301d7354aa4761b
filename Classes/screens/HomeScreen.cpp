#include "screens/HomeScreen.h"

#include <cstdio>
#include <vector>

#include "helpers/ZukButton.h"
#include "helpers/ZukButtonImage.h"
#include "helpers/ZukLanguage.h"
#include "helpers/ZukScene.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTimer.h"
#include "helpers/ZukWindow.h"
#include "host/GoogleAnalytics.h"
#include "host/demoClass.h"
#include "petal/action_ease.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/animation.h"
#include "petal/director.h"
#include "petal/log.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/sprite.h"
#include "petal/touch.h"
#include "screens/LanguageSelection.h"
#include "screens/MiniGame_LevelScreen.h"
#include "screens/Phase1.h"
#include "state/NailDesignState.h"
#include "state/SharedState.h"

namespace {

constexpr const char* kTag = "HomeScreen";
constexpr const char* kTitleSound = "Tessaloo.ogg";
constexpr const char* kButtonSound = "Button.ogg";

// The title pictures of languages 0..9, then English.
constexpr std::array<std::array<const char*, 3>, 11> kTitlePictures = {{
    {"Chinese(Simplified)_frostel.png", "Chinese(Simplified)_nail.png",
     "Chinese(Simplified)_art.png"},
    {"French_frostel.png", "French_nail.png", "French_art.png"},
    {"german_frostel.png", "german_nail.png", "german_art.png"},
    {"Spanish_frostel.png", "Spanish_nail.png", "Spanish_art.png"},
    {"Russian_frostel.png", "Russian_nail.png", "Spanish_art.png"},
    {"Koeran_frostel.png", "Koeran_nail.png", "Koeran_art.png"},
    {"Japanese_frostel.png", "Japanese_nail.png", "Japanese_art.png"},
    {"Dutch_frostel.png", "Dutch_nail.png", "Dutch_art.png"},
    {"Arabic_frostel.png", "Arabic_nail.png", "Arabic_art.png"},
    {"Hindi_frostel.png", "Hindi_nail.png", "Hindi_art.png"},
    {"Main_frostel.png", "Main_nail.png", "Main_Main_art.png"},
}};

// A back-out eased move to `to` lasting `seconds`.
petal::FiniteTimeAction* easedMove(float seconds, petal::Vec2 to) {
    return petal::EasedAction::createBackOut(petal::MoveTo::create(seconds, to));
}

// A wait, then a back-out eased move: how the hand and the buttons come in.
petal::Action* delayedEntry(float wait, float seconds, petal::Vec2 to) {
    return petal::Sequence::create({petal::DelayTime::create(wait), easedMove(seconds, to)});
}

// Appends a turn to `degrees` and back to 0, 0.3 s each.
void appendSwing(std::vector<petal::FiniteTimeAction*>& parts, float degrees) {
    parts.push_back(petal::RotateTo::create(0.3f, degrees));
    parts.push_back(petal::RotateTo::create(0.3f, 0.0f));
}

// One squeeze of a title word: back-out eased to (0.8, 0.85) in 0.05 s, back to 1 in 0.05 s,
// twice.
petal::Action* titleSqueeze() {
    const auto squeeze = [] {
        return petal::EasedAction::createBackOut(petal::ScaleTo::createXY(0.05f, 0.8f, 0.85f));
    };
    const auto release = [] { return petal::ScaleTo::createXY(0.05f, 1.0f, 1.0f); };
    return petal::Sequence::create({squeeze(), release(), squeeze(), release()});
}

}  // namespace

petal::Scene* HomeScreen::scene() {
    return ZukSceneOf<HomeScreen>();
}

HomeScreen* HomeScreen::create() {
    return petal::createNode<HomeScreen>();
}

std::array<const char*, 3> HomeScreen::titlePictures(int languageID) {
    const int row = languageID >= 0 && languageID <= 9 ? languageID : 10;
    return kTitlePictures[static_cast<size_t>(row)];
}

bool HomeScreen::init() {
    if (!petal::Layer::init()) {
        return false;
    }
    ZukResolveLanguageID();

    Which_Phase = 1;
    setKeypadEnabled(true);
    demoClass::ZukPromotion_ShowMoreButton();

    titleBusy_ = 0;
    clearNailDesignForNewHand();

    ZukSound::playEffect(kTitleSound);
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::setTouchOn, kTouchDelay);

    const ZukWindow window = ZukWindow::current();
    winSize_ = window.size;
    scaleX_ = window.sx;
    scaleY_ = window.sy;
    buildPicture();
    buildButtons();

    GoogleAnalytics::sendScreen("Tessaloo_HomeScreen");
    demoClass::ZukPromotion_ShowHomeScreenPopup(true);
    create_SettingPanel();
    return true;
}

void HomeScreen::buildPicture() {
    const auto place = [this](const char* file, petal::Vec2 at, int zOrder) {
        petal::Sprite* sprite = petal::Sprite::createWithFile(file);
        sprite->setPosition(at);
        sprite->setScaleX(scaleX_);
        sprite->setScaleY(scaleY_);
        addChild(sprite, zOrder);
        return sprite;
    };

    char backgroundFile[32];
    std::snprintf(backgroundFile, sizeof backgroundFile, "background-%d.png", Selected_BG);
    background_ = place(backgroundFile, {384.0f, 512.0f}, 1);

    light_ = place("Main_light.png", {384.0f, 918.0f}, 3);
    if (petal::Animation* lights = petal::Animation::create(0.3f)) {
        lights->addFrameWithFile("Main_light.png");
        lights->addFrameWithFile("Main_light1.png");
        lights->addFrameWithFile("Main_light2.png");
        lights->setRestoreOriginalFrame(true);
        light_->runAction(petal::RepeatForever::create(petal::Animate::create(lights)));
    }

    // The title words are made straight from the current language's pictures, each at its own
    // size, and the host is told the language text right after.
    const std::array<const char*, 3> words = titlePictures(LanguageID);
    title_[0] = place(words[0], {384.0f, -200.0f}, 2);
    title_[1] = place(words[1], {kZukDesignWidth, -200.0f}, 3);
    title_[2] = place(words[2], {0.0f, -200.0f}, 3);
    demoClass::My_LanguageCodeIs(ZukHostLanguageNumber(LanguageID));

    std::vector<petal::FiniteTimeAction*> first = {easedMove(1.0f, {384.0f, 833.0f}),
                                                   petal::DelayTime::create(0.5f)};
    appendSwing(first, 20.0f);
    first.push_back(petal::DelayTime::create(0.5f));
    appendSwing(first, -20.0f);
    title_[0]->runAction(petal::Sequence::createWithVector(first));

    std::vector<petal::FiniteTimeAction*> second = {petal::DelayTime::create(1.0f),
                                                    easedMove(1.0f, {216.0f, 707.0f}),
                                                    petal::DelayTime::create(0.5f)};
    appendSwing(second, -20.0f);
    title_[1]->runAction(petal::Sequence::createWithVector(second));

    title_[2]->runAction(delayedEntry(2.0f, 1.0f, {584.0f, 692.0f}));

    hand_ = place("Main_hand.png", {1500.0f, 466.0f}, 2);
    hand_->runAction(delayedEntry(3.0f, 1.0f, {749.0f, 466.0f}));
}

void HomeScreen::buildButtons() {
    const float buttonScale = (scaleX_ + scaleY_) / 2.0f;
    const auto button = [this, buttonScale](
                            const char* file, void (HomeScreen::*handler)(petal::Ref*), float x,
                            float wait, float y, petal::MenuItemImage*& item, petal::Menu*& menu) {
        item = ZukButtonImage::imageAdd(file, file, this, handler);
        ZukButtonImage::applyScale(item, buttonScale);
        menu = ZukButton::btnAdd(item, this, x, -500.0f);
        if (menu != nullptr) {
            reorderChild(menu, 10);
            menu->runAction(delayedEntry(wait, 0.5f, {x, y}));
        }
    };
    button("Main_play-button.png", &HomeScreen::fun_PlayAction, 217.0f, 4.0f, 527.0f, playItem_,
           playMenu_);
    button("Main_mini-game.png", &HomeScreen::fun_MiniGameAction, 194.0f, 4.1f, 366.0f,
           miniGameItem_, miniGameMenu_);
    button("Main_multi-lang.png", &HomeScreen::fun_langaugeAction, 275.0f, 4.2f, 253.0f,
           languageItem_, languageMenu_);
}

petal::Sprite* HomeScreen::titleSprite(int index) const {
    return index >= 0 && index < 3 ? title_[static_cast<size_t>(index)] : nullptr;
}

// ---- Touches and the title ---------------------------------------------------------------------

void HomeScreen::setTouchOn(float /*dt*/) {
    setTouchEnabled(true);
}

void HomeScreen::reset_title_flag(float /*dt*/) {
    titleBusy_ = 0;
}

void HomeScreen::recordTouch(const petal::TouchSet& touches) {
    if (!touches.empty()) {
        location_ = convertToNodeSpace(touches.front()->location());
    }
}

void HomeScreen::touchesBegan(const petal::TouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    recordTouch(touches);
    bool onTitle = false;
    for (const petal::Sprite* word : title_) {
        onTitle = onTitle || word->boundingBox().containsPoint(location_);
    }
    if (onTitle && titleBusy_ == 0) {
        squeezeTitle();
    }
}

void HomeScreen::squeezeTitle() {
    titleBusy_ = 1;
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::reset_title_flag, 1.0f);
    ZukSound::playEffect(kTitleSound);
    for (petal::Sprite* word : title_) {
        word->stopAllActions();
        word->runAction(titleSqueeze());
    }
}

void HomeScreen::touchesMoved(const petal::TouchSet& touches) {
    recordTouch(touches);
    petal::logDebug(kTag, "touch moved to (%g, %g)", location_.x, location_.y);
}

void HomeScreen::touchesEnded(const petal::TouchSet& touches) {
    recordTouch(touches);
}

// ---- Buttons -----------------------------------------------------------------------------------

void HomeScreen::fun_PlayAction(petal::Ref* /*sender*/) {
    demoClass::ZukPromotion_HideMoreButton();
    Which_Phase = 2;
    ZukSound::stopAllEffects();
    ZukSound::playEffect(kButtonSound);
    petal::Director::shared().replaceScene(Phase1::scene());
    stopAllActions();
}

void HomeScreen::fun_MiniGameAction(petal::Ref* /*sender*/) {
    demoClass::ZukPromotion_HideMoreButton();
    isOpenMore = 1;
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    ZukSound::stopAllEffects();
    ZukSound::playEffect(kButtonSound);
    if (MiniGame_LevelScreen* chooser = MiniGame_LevelScreen::create()) {
        miniGame = chooser;
        addChild(chooser, kMiniGamePopupZ);
    }
    stopAllActions();
}

void HomeScreen::fun_langaugeAction(petal::Ref* /*sender*/) {
    demoClass::ZukPromotion_HideMoreButton();
    isLangOpen = 1;
    ZukSound::stopAllEffects();
    ZukSound::playEffect(kButtonSound);
    if (LanguageSelection* popup = LanguageSelection::create()) {
        multi = popup;
        addChild(popup, kLanguagePopupZ);
    }
    stopAllActions();
}

// ---- Back key ----------------------------------------------------------------------------------

void HomeScreen::keyBackClicked() {
    if (isOpenMore == 1) {
        demoClass::ZukPromotion_ShowHomeScreenPopup(true);
        isOpenMore = 0;
        // The pointer names a chooser of this screen only while it is still one of its children.
        if (miniGame != nullptr && miniGame->parent() == this) {
            MiniGame_LevelScreen* chooser = miniGame;
            miniGame = nullptr;
            removeChild(chooser, true);
        }
    } else if (isLangOpen == 1) {
        isLangOpen = 0;
        demoClass::ZukPromotion_ShowHomeScreenPopup(true);
        if (multi != nullptr && multi->parent() == this) {
            LanguageSelection* popup = multi;
            multi = nullptr;
            removeChild(popup, true);
        }
    } else {
        isOpenMore = 0;
        ZukSound::stopAllEffects();
        demoClass::getInstance();
    }
}
