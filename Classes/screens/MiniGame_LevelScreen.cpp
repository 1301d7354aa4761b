// PLACEHOLDER: see MiniGame_LevelScreen.h.
#include "screens/MiniGame_LevelScreen.h"

#include "helpers/ZukButton.h"
#include "helpers/ZukButtonImage.h"
#include "helpers/ZukWindow.h"
#include "host/GoogleAnalytics.h"
#include "host/demoClass.h"
#include "petal/audio_engine.h"
#include "petal/director.h"
#include "petal/log.h"
#include "petal/menu_item.h"
#include "petal/settings_store.h"
#include "state/SharedState.h"
#include "state/StoredKeys.h"

namespace {

// One row of the table that init() walks. `file` serves as both the normal and the selected
// picture, and `tag` decides what Menu() does with a tap.
struct ChooserItem {
    const char* file;
    petal::Vec2 at;
    float scale;  // of (sx, sy)
    int tag;
};

}  // namespace

MiniGame_LevelScreen* MiniGame_LevelScreen::create() {
    return petal::createNode<MiniGame_LevelScreen>();
}

MiniGame_LevelScreen::~MiniGame_LevelScreen() {
    // Cleared only when it still names this layer, so destroying an old chooser cannot wipe the
    // pointer to a newer one.
    if (miniGame == this) {
        miniGame = nullptr;
    }
}

bool MiniGame_LevelScreen::init() {
    // A failure here returns before the host is told anything, so its button stays as it was.
    if (!petal::Layer::init()) {
        return false;
    }
    setKeypadEnabled(true);
    demoClass::ZukPromotion_HideMoreButton();
    demoClass::ShowFullScreenAd();
    setTouchEnabled(true);

    const ZukWindow window = ZukWindow::current();
    const float sx = window.sx;
    const float sy = window.sy;
    // Order matters: the two backdrops come first so that the game buttons lie above them. The
    // backdrops are menu items too, but their invalid tag makes Menu() ignore their taps.
    const ChooserItem items[] = {
        {"Pausegame_Bg.png", {384.0f, 512.0f}, 1.0f, petal::Node::kTagInvalid},
        {"MiniGameLevel_minigame_levelscreen.png",
         {384.0f, 512.0f},
         0.8f,
         petal::Node::kTagInvalid},
        {"MiniGameLevel_cycle.png", {240.0f, 650.0f}, 0.9f, 53},
        {"MiniGameLevel_shoot-balloon.png", {530.0f, 650.0f}, 0.9f, 54},
        {"MiniGameLevel_sumon].png", {240.0f, 360.0f}, 0.9f, 55},
        {"MiniGameLevel_shoot-jelly.png", {530.0f, 360.0f}, 0.9f, 56},
    };
    for (const ChooserItem& entry : items) {
        petal::MenuItemImage* item =
            ZukButtonImage::imageAdd(entry.file, entry.file, this, &MiniGame_LevelScreen::Menu);
        // Width and height scale separately: with sx 2 and sy 1.5, an entry of 0.9 gets 1.8 by
        // 1.35.
        item->setScaleX(entry.scale * sx);
        item->setScaleY(entry.scale * sy);
        item->setTag(entry.tag);
        ZukButton::btnAdd(item, this, entry.at.x, entry.at.y);
    }
    closeItem_ = ZukButtonImage::imageAdd("MiniGameLevel_close.png", "MiniGameLevel_close.png",
                                          this, &MiniGame_LevelScreen::Menu);
    // Uses the single window factor s, not sx and sy as the table's items do.
    ZukButtonImage::applyScale(closeItem_, 0.9f * window.s);
    closeItem_->setTag(kCloseTag);
    ZukButton::btnAdd(closeItem_, this, 630.0f, 850.0f);

    petal::SettingsStore& store = petal::SettingsStore::shared();
    // Each opening sets all four flags to true, whatever they held before, and flushes after every
    // key.
    for (const char* key : {StoredKey::kSumOnHelp, StoredKey::kBicycleHelp,
                            StoredKey::kShootJellyHelp, StoredKey::kBubbleHelp}) {
        store.setBool(key, true);
        store.flush();
    }
    GoogleAnalytics::sendScreen("Tessaloo_MiniGame_LevelScreen");
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    return true;
}

// Handles every item by tag: a game tag is only logged and leaves the chooser open, the close tag
// runs the steps below, and other tags do nothing.
void MiniGame_LevelScreen::Menu(petal::Ref* sender) {
    const auto* item = dynamic_cast<petal::Node*>(sender);
    if (item == nullptr) {
        return;
    }
    const int tag = item->tag();
    if (tag >= kBicycleTag && tag <= kJellyTag) {
        petal::logInfo("MiniGame_LevelScreen", "placeholder: game %d does not exist yet", tag);
        return;
    }
    if (tag != kCloseTag) {
        return;
    }
    if (isOpenMore == 1) {
        isOpenMore = 0;
    }
    // Undoes the hiding done in init(), but only while Which_Phase is 1; in other phases the
    // host's button and pop-up stay hidden.
    if (Which_Phase == 1) {
        demoClass::ZukPromotion_ShowMoreButton();
        demoClass::ZukPromotion_ShowHomeScreenPopup(true);
    }
    // Closing only moves the layer. It is not removed here, so `miniGame` keeps pointing at it
    // until the destructor runs.
    setPosition(kClosedPosition);
    petal::AudioEngine::shared().playEffect("Button_Sound_5.ogg");
}

// The back key only sets the host's button to suit the phase; it neither moves the chooser nor
// changes isOpenMore.
void MiniGame_LevelScreen::keyBackClicked() {
    if (Which_Phase == 1) {
        demoClass::ZukPromotion_ShowMoreButton();
    } else {
        demoClass::ZukPromotion_HideMoreButton();
    }
}
