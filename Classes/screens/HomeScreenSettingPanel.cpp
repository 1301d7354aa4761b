// The home screen's settings panel: the gear, the sound switch and the share button.
#include "helpers/SoundControl.h"
#include "helpers/ZukButtonImage.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTimer.h"
#include "host/demoClass.h"
#include "petal/action_ease.h"
#include "petal/actions_interval.h"
#include "petal/audio_engine.h"
#include "petal/log.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/sprite.h"
#include "petal/texture_cache.h"
#include "screens/HomeScreen.h"
#include "screens/ScreenPhotograph.h"
#include "state/SharedState.h"

namespace {

constexpr const char* kTag = "HomeScreen";
constexpr const char* kButtonSound = "Button.ogg";
// Where gear, sound and share rest inside the panel menu, and where the menu sits: the three
// items show at (90, 120) on the screen.
constexpr petal::Vec2 kItemRest{90.0f, -150.0f};
constexpr petal::Vec2 kPanelPosition{0.0f, 270.0f};
constexpr int kPanelZ = 5;
// Far outside the window: the two placeholder items are never hit.
constexpr petal::Vec2 kNowhere{10000000.0f, 10000000.0f};
constexpr float kSlideSeconds = 1.0f;
constexpr float kItemGap = 15.0f;

const char* soundPicture() {
    return is_Sound_on == 1 ? "Setting_sound-on.png" : "Setting_sound-off.png";
}

// Shows `file` as both the normal and the selected image of `item`.
void showPicture(petal::MenuItemSprite* item, const char* file) {
    ZukButtonImage::changeNormalImage(item, file);
    item->setSelectedImage(petal::Sprite::createWithFile(file));
}

}  // namespace

void HomeScreen::create_SettingPanel() {
    const auto item = [this](const char* file, int tag) {
        petal::MenuItemImage* made =
            ZukButtonImage::imageAdd(file, file, this, &HomeScreen::ActionOnSettingPanel);
        made->setTag(tag);
        made->setScaleX(scaleX_);
        made->setScaleY(scaleY_ * 0.8f);
        made->setPosition(kItemRest);
        return made;
    };
    soundItem_ = item(soundPicture(), kSoundTag);
    shareItem_ = item("Setting_share.png", kShareTag);
    gearItem_ = item("Setting_setting.png", kGearTag);

    std::vector<petal::MenuItem*> items = {soundItem_, shareItem_, gearItem_};
    for (const int tag : {kPlaceholderTag1, kPlaceholderTag2}) {
        petal::MenuItem* placeholder =
            petal::MenuItem::createWithTarget(this, &HomeScreen::ActionOnSettingPanel);
        placeholder->setTag(tag);
        placeholder->setScaleX(scaleX_);
        placeholder->setScaleY(scaleY_ * 0.8f);
        placeholder->setPosition(kNowhere);
        items.push_back(placeholder);
    }
    panelMenu_ = petal::Menu::createWithItems(items);
    panelMenu_->setPosition(kPanelPosition);
    addChild(panelMenu_, kPanelZ);

    DisabledPanel();
    panelOpen_ = 0;
}

void HomeScreen::ActionOnSettingPanel(petal::Ref* sender) {
    const auto* item = dynamic_cast<petal::MenuItem*>(sender);
    if (item == nullptr) {
        return;
    }
    switch (item->tag()) {
        case kGearTag:
            if (panelOpen_ == 0) {
                openSettingPanel();
            } else {
                closeSettingPanel();
            }
            break;
        case kSoundTag:
            switchSound();
            break;
        case kShareTag:
            shareScreen();
            break;
        default:
            break;
    }
}

void HomeScreen::playPanelClick() {
    petal::AudioEngine& audio = petal::AudioEngine::shared();
    if (lastClickSound_ != 0) {
        audio.stopEffect(lastClickSound_);
    }
    lastClickSound_ = audio.playEffect(kButtonSound);
}

void HomeScreen::resetPanelScales() {
    gearItem_->setScaleX(scaleX_);
    soundItem_->setScaleX(scaleX_);
    shareItem_->setScaleX(scaleX_);
    soundItem_->setScaleY(scaleY_ * 0.8f);
    shareItem_->setScaleY(scaleY_ * 0.8f);
}

void HomeScreen::openSettingPanel() {
    playPanelClick();
    panelOpen_ = 1;
    // Sound and share cannot be hit while they slide out.
    DisabledPanel();
    unschedule(&HomeScreen::EnabledPanel);
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::EnabledPanel, kSlideSeconds);
    resetPanelScales();
    const petal::Vec2 gear = gearItem_->position();
    int slot = 1;
    for (petal::MenuItemImage* slider : {soundItem_, shareItem_}) {
        slider->stopAllActions();
        const float step = slider->boundingBox().size.width + kItemGap;
        const petal::Vec2 to{gear.x + step * static_cast<float>(slot), gear.y};
        slider->runAction(
            petal::EasedAction::createBackOut(petal::MoveTo::create(kSlideSeconds, to)));
        ++slot;
    }
}

void HomeScreen::closeSettingPanel() {
    unschedule(&HomeScreen::EnabledPanel);
    playPanelClick();
    panelOpen_ = 0;
    for (petal::MenuItemImage* slider : {soundItem_, shareItem_}) {
        slider->stopAllActions();
    }
    resetPanelScales();
    DisabledPanel();
    for (petal::MenuItemImage* slider : {soundItem_, shareItem_}) {
        slider->runAction(petal::MoveTo::create(kSlideSeconds, kItemRest));
    }
}

void HomeScreen::switchSound() {
    playPanelClick();  // at the volume in force before the switch
    showPicture(soundItem_, toggleSoundSwitch());
}

void HomeScreen::shareScreen() {
    demoClass::ZukPromotion_HideMoreButton();
    DisabledPanel();
    unschedule(&HomeScreen::EnabledPanel);
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::EnabledPanel, 2.0f);
    unschedule(&HomeScreen::More_delay);
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::More_delay, 0.5f);

    setTouchEnabled(false);
    setHomeButtonsEnabled(false);
    unschedule(&HomeScreen::TouchEnable);
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::TouchEnable, 2.0f);

    ZukSound::playEffect(kButtonSound);
    petal::TextureCache::shared().removeAll();

    setHomeButtonsVisible(false);
    HideSettingPanel();
    const bool saved =
        parent() != nullptr && savePhotographOfScene(parent(), demoClass::kSharedPictureName);
    ShowSettingPanel();
    setHomeButtonsVisible(true);

    // A picture that could not be taken is not shared: the file on disk, if any, is an older one.
    if (!saved) {
        petal::logWarning(kTag, "share: the screen could not be photographed; nothing shared");
        return;
    }
    petal::logInfo(kTag, "Image Captured Successfully");
    demoClass::Open_Share_Sheet();
}

void HomeScreen::ShowSettingPanel() {
    gearItem_->setVisible(true);
    soundItem_->setVisible(true);
    shareItem_->setVisible(true);
}

void HomeScreen::HideSettingPanel() {
    gearItem_->setVisible(false);
    soundItem_->setVisible(false);
    shareItem_->setVisible(false);
}

void HomeScreen::EnabledPanel(float /*dt*/) {
    soundItem_->setEnabled(true);
    shareItem_->setEnabled(true);
}

void HomeScreen::DisabledPanel() {
    soundItem_->setEnabled(false);
    shareItem_->setEnabled(false);
}

void HomeScreen::TouchEnable(float /*dt*/) {
    setTouchEnabled(true);
    setHomeButtonsEnabled(true);
}

void HomeScreen::More_delay(float /*dt*/) {
    demoClass::ZukPromotion_ShowMoreButton();
}

void HomeScreen::setHomeButtonsEnabled(bool enabled) {
    playItem_->setEnabled(enabled);
    miniGameItem_->setEnabled(enabled);
    languageItem_->setEnabled(enabled);
}

void HomeScreen::setHomeButtonsVisible(bool visible) {
    playItem_->setVisible(visible);
    miniGameItem_->setVisible(visible);
    languageItem_->setVisible(visible);
}
