/*
 * Shows the chooser for the four mini-games and pushes the picked game's scene over the current
 * one. Opening it turns every game's help key on and queues the pictures and other preparation the
 * games need, so that work can run while the player decides. Button taps arrive at one handler,
 * which sorts them by tag into starting a game or closing the panel. The game tags double as
 * indices into a table of scene factories, so tags and table must keep the same order.
 */
#include "minigames/MiniGame_LevelScreen.h"

#include "helpers/ZukAhead.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTagDispatch.h"
#include "host/demoClass.h"
#include "minigames/Bicycle_Playarea.h"
#include "minigames/Bubblel_Shooter.h"
#include "minigames/ShootTheJelly_Playarea.h"
#include "minigames/SumOn_Playarea.h"
#include "petal/director.h"
#include "petal/settings_store.h"
#include "state/SharedState.h"
#include "state/StoredKeys.h"

namespace {

// ---- Layout, in build order (each button alone in its menu) ------------------------------------

constexpr ZukButtonSpec kItems[] = {
    {"Pausegame_Bg.png", nullptr, {384.0f, 512.0f}, ZukStretch()},
    {"MiniGameLevel_minigame_levelscreen.png", nullptr, {384.0f, 512.0f}, ZukStretch(0.8f, 0.8f)},
    {"MiniGameLevel_cycle.png",
     nullptr,
     {240.0f, 650.0f},
     ZukStretch(0.9f, 0.9f),
     0,
     MiniGame_LevelScreen::kBicycleTag},
    {"MiniGameLevel_shoot-balloon.png",
     nullptr,
     {530.0f, 650.0f},
     ZukStretch(0.9f, 0.9f),
     0,
     MiniGame_LevelScreen::kBalloonTag},
    {"MiniGameLevel_sumon].png",
     nullptr,
     {240.0f, 360.0f},
     ZukStretch(0.9f, 0.9f),
     0,
     MiniGame_LevelScreen::kSumOnTag},
    {"MiniGameLevel_shoot-jelly.png",
     nullptr,
     {530.0f, 360.0f},
     ZukStretch(0.9f, 0.9f),
     0,
     MiniGame_LevelScreen::kJellyTag},
};
constexpr const char* kButtonSound = "Button_Sound_5.ogg";

// The game each button pushes, in tag order from kBicycleTag.
using GameSceneFactory = petal::Scene* (*)();
// Indexed by tag minus kBicycleTag: the bicycle's tag gives entry 0, the next tag entry 1. A game
// added to the tag range needs its entry at the matching place, or a button opens the wrong game
// or reads past the end.
constexpr GameSceneFactory kGames[] = {
    &Bicycle_Playarea::scene,
    &Bubblel_Shooter::scene,
    &SumOn_Playarea::scene,
    &ShootTheJelly_Playarea::scene,
};
constexpr ZukButtonSpec kClose{"MiniGameLevel_close.png", nullptr, {630.0f, 850.0f},
                               ZukUniform(0.9f),          0,       MiniGame_LevelScreen::kCloseTag};

}  // namespace

MiniGame_LevelScreen::~MiniGame_LevelScreen() {
    forgetIn(miniGame);
}

void MiniGame_LevelScreen::prepareAhead() {
    for (const ZukButtonSpec& item : kItems) {
        ZukPicturesAhead({item.normal});
    }
    // The close button is not part of kItems, so the loop above does not cover it.
    ZukPicturesAhead({kClose.normal});
}

bool MiniGame_LevelScreen::init() {
    if (!beginScreen({.keypad = true})) {
        return false;
    }
    demoClass::ZukPromotion_HideMoreButton();
    demoClass::ShowFullScreenAd();
    setTouchEnabled(true);

    for (const ZukButtonSpec& item : kItems) {
        placeButton(item, &MiniGame_LevelScreen::Menu);
    }
    closeItem_ = placeButton(kClose, &MiniGame_LevelScreen::Menu).item;

    petal::SettingsStore& store = petal::SettingsStore::shared();
    // Set here because each game clears its own key when its help picture is dismissed; one flush
    // after the loop covers all four.
    for (const char* key : {StoredKey::kSumOnHelp, StoredKey::kBicycleHelp,
                            StoredKey::kShootJellyHelp, StoredKey::kBubbleHelp}) {
        store.setBool(key, true);
    }
    store.flush();
    // While the child chooses, what every game's first frame needs is made ready.
    MiniGameFrame::prepareFrameAhead();
    Bicycle_Playarea::prepareAhead();
    Bubblel_Shooter::prepareAhead();
    ShootTheJelly_Playarea::prepareAhead();
    SumOn_Playarea::prepareAhead();
    sendScreenName("MiniGame_LevelScreen");
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    return true;
}

void MiniGame_LevelScreen::Menu(petal::Ref* sender) {
    // The first row covers the whole span of game tags, both ends included, so the four buttons
    // share one action that receives the tag.
    static constexpr ZukTagAction<MiniGame_LevelScreen> kActions[] = {
        {kBicycleTag, kJellyTag, &MiniGame_LevelScreen::startGame},
        {kCloseTag, kCloseTag, &MiniGame_LevelScreen::close},
    };
    ZukDispatchByTag(this, sender, kActions);
}

// The range test guards the table lookup and yields null for a tag that belongs to no game. The
// scene is built anew on every call.
petal::Scene* MiniGame_LevelScreen::gameScene(int tag) {
    if (tag < kBicycleTag || tag > kJellyTag) {
        return nullptr;
    }
    return kGames[tag - kBicycleTag]();
}

void MiniGame_LevelScreen::startGame(int tag) {
    // Two taps landing in one frame would push two games; the stack holds home and one game.
    petal::Director& director = petal::Director::shared();
    if (director.nextScene() != director.runningScene()) {
        return;
    }
    ZukSound::playEffect(kButtonSound);
    director.pushScene(gameScene(tag));
}

void MiniGame_LevelScreen::close(int /*tag*/) {
    if (isOpenMore == 1) {
        isOpenMore = 0;
    }
    // Undoes what init() hid, but only in phase 1; in other phases the button and pop-up are left
    // as they are.
    if (Which_Phase == 1) {
        demoClass::ZukPromotion_ShowMoreButton();
        demoClass::ZukPromotion_ShowHomeScreenPopup(true);
    }
    moveOutOfWindow();
    ZukSound::playEffect(kButtonSound);
}

// Only the More button follows the phase here; moving the panel away is left to close().
void MiniGame_LevelScreen::keyBackClicked() {
    if (Which_Phase == 1) {
        demoClass::ZukPromotion_ShowMoreButton();
    } else {
        demoClass::ZukPromotion_HideMoreButton();
    }
}
