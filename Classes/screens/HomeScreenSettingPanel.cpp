// The home screen's settings panel: the gear, the sound switch and the share button.
#include "helpers/ScreenPhotograph.h"
#include "helpers/SoundControl.h"
#include "helpers/ZukButtonImage.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTagDispatch.h"
#include "helpers/ZukTimer.h"
#include "host/demoClass.h"
#include "petal/action_ease.h"
#include "petal/actions_interval.h"
#include "petal/log.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/sprite.h"
#include "petal/texture_cache.h"
#include "screens/HomeScreen.h"
#include "state/SharedState.h"

namespace {

constexpr const char* kTag = "HomeScreen";

// ---- Layout, in build order: one menu holding all items ----------------------------------------

// Where the menu sits, and where gear, sound and share rest inside it: the three items show at
// (90, 120) on the screen, the gear on top (added last).
constexpr petal::Vec2 kPanelPosition{0.0f, 270.0f};
constexpr int kPanelZ = 5;
constexpr petal::Vec2 kItemRest{90.0f, -150.0f};
constexpr ZukScale kItemScale = ZukStretch(1.0f, 0.8f);
// The sound item's picture follows the switch (soundPicture).
constexpr ZukButtonSpec kSound{nullptr, nullptr, kItemRest, kItemScale, 0, HomeScreen::kSoundTag};
constexpr ZukButtonSpec kShare{"Setting_share.png", nullptr, kItemRest,
                               kItemScale,          0,       HomeScreen::kShareTag};
constexpr ZukButtonSpec kGear{"Setting_setting.png", nullptr, kItemRest, kItemScale, 0,
                              HomeScreen::kGearTag};
// Two items without pictures far outside the window, never hit.
constexpr int kPlaceholderTags[] = {HomeScreen::kPlaceholderTag1, HomeScreen::kPlaceholderTag2};
constexpr petal::Vec2 kNowhere{10000000.0f, 10000000.0f};

// Opening slides sound and share out to the right of the gear, kItemGap apart, in kSlideSeconds;
// they take taps only once there. A share locks the panel and the home buttons for
// kShareLockSeconds and brings the host's more-games button back after kMoreButtonDelay.
constexpr float kSlideSeconds = 1.0f;
constexpr float kItemGap = 15.0f;
constexpr float kShareLockSeconds = 2.0f;
constexpr float kMoreButtonDelay = 0.5f;

// The panel's own clicks stop only its previous click; the share click stops nothing.
constexpr ZukClickSpec kShareClick{.stopsEffectsFirst = false};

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
    const auto item = [this](const ZukButtonSpec& layout) {
        petal::MenuItemImage* made = makeButton(layout, &HomeScreen::ActionOnSettingPanel);
        made->setPosition(layout.position);
        return made;
    };
    ZukButtonSpec sound = kSound;
    sound.normal = soundPicture();
    soundItem_ = item(sound);
    shareItem_ = item(kShare);
    gearItem_ = item(kGear);

    std::vector<petal::MenuItem*> items = {soundItem_, shareItem_, gearItem_};
    for (const int tag : kPlaceholderTags) {
        petal::MenuItem* placeholder =
            petal::MenuItem::createWithTarget(this, &HomeScreen::ActionOnSettingPanel);
        placeholder->setTag(tag);
        ZukApplyScale(placeholder, kItemScale, window());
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
    static constexpr ZukTagAction<HomeScreen> kActions[] = {
        {kGearTag, kGearTag, &HomeScreen::switchPanel},
        {kSoundTag, kSoundTag, &HomeScreen::switchSound},
        {kShareTag, kShareTag, &HomeScreen::shareScreen},
    };
    ZukDispatchByTag(this, sender, kActions);
}

void HomeScreen::switchPanel(int /*tag*/) {
    if (panelOpen_ == 0) {
        openSettingPanel();
    } else {
        closeSettingPanel();
    }
}

void HomeScreen::playPanelClick() {
    ZukSound::stopEffect(lastClickSound_);
    lastClickSound_ = ZukClick({.stopsEffectsFirst = false});
}

void HomeScreen::resetPanelScales() {
    const ZukWindow& factors = window();
    gearItem_->setScaleX(factors.sx * kItemScale.x);
    soundItem_->setScaleX(factors.sx * kItemScale.x);
    shareItem_->setScaleX(factors.sx * kItemScale.x);
    soundItem_->setScaleY(factors.sy * kItemScale.y);
    shareItem_->setScaleY(factors.sy * kItemScale.y);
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

void HomeScreen::switchSound(int /*tag*/) {
    playPanelClick();  // at the volume in force before the switch
    showPicture(soundItem_, toggleSoundSwitch());
}

void HomeScreen::shareScreen(int /*tag*/) {
    demoClass::ZukPromotion_HideMoreButton();
    DisabledPanel();
    unschedule(&HomeScreen::EnabledPanel);
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::EnabledPanel, kShareLockSeconds);
    unschedule(&HomeScreen::More_delay);
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::More_delay, kMoreButtonDelay);

    setTouchEnabled(false);
    setHomeButtonsEnabled(false);
    unschedule(&HomeScreen::TouchEnable);
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::TouchEnable, kShareLockSeconds);

    ZukClick(kShareClick);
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
    for (const ZukPlacedButton& button : {play_, miniGame_, language_}) {
        button.item->setEnabled(enabled);
    }
}

void HomeScreen::setHomeButtonsVisible(bool visible) {
    for (const ZukPlacedButton& button : {play_, miniGame_, language_}) {
        button.item->setVisible(visible);
    }
}
