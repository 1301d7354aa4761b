/*
 * Builds the home screen as one timed entrance and then routes its taps. init settles the
 * language, schedules the moment touches go on, and calls buildPicture and buildButtons, which
 * place the nodes and give the moving ones an action from entryAction. The button handlers go on
 * to the first phase or open a pop-up. isOpenMore and isLangOpen record which pop-up is up, and
 * keyBackClicked reads them to decide what to close. titleBusy_ links a title tap to the timer
 * that permits the next one.
 */
#include "screens/HomeScreen.h"

#include <vector>

#include "helpers/ZukClick.h"
#include "helpers/ZukLanguage.h"
#include "helpers/ZukNavigation.h"
#include "helpers/ZukPopup.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTimer.h"
#include "host/demoClass.h"
#include "minigames/MiniGame_LevelScreen.h"
#include "petal/action_ease.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/animation.h"
#include "petal/log.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/sprite.h"
#include "petal/touch.h"
#include "screens/LanguageSelection.h"
#include "state/NailDesignState.h"
#include "state/SharedState.h"

namespace {

constexpr const char* kTag = "HomeScreen";
constexpr const char* kTitleSound = "Tessaloo.ogg";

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

// How an element comes in: after `wait` seconds (none at 0), a back-out eased move of `seconds`
// to `to`.
struct Entry {
    float wait;
    float seconds;
    petal::Vec2 to;
};

// A title word: its picture comes from the language's row; after its entry it turns to each
// angle of `swings` and back (0: no swing), with a pause before each.
struct TitleWord {
    ZukSpriteSpec sprite;
    Entry entry;
    std::array<float, 2> swings;
};

struct HomeButton {
    ZukButtonSpec button;
    Entry entry;
    void (HomeScreen::*handler)(petal::Ref*);
};

// ---- Layout, in build order --------------------------------------------------------------------

constexpr ZukSpriteSpec kBackground{"background-%d.png", {384.0f, 512.0f}, ZukStretch(), 1};

constexpr ZukSpriteSpec kLights{"Main_light.png", {384.0f, 918.0f}, ZukStretch(), 3};
// Endless, back to the first frame after each cycle.
constexpr const char* kLightFrames[] = {"Main_light.png", "Main_light1.png", "Main_light2.png"};
constexpr float kLightFrameSeconds = 0.3f;

// Each word starts below the screen and waits until the one before has landed: they arrive at 1, 2
// and 3 s, and the hand, which waits 3 s, at 4 s. A longer move therefore means shifting the waits
// after it. The first word goes on swinging until 1 + 2 x (0.5 + 0.3 + 0.3) = 3.2 s.
constexpr TitleWord kTitleWords[3] = {
    {{nullptr, {384.0f, -200.0f}, ZukStretch(), 2},
     {0.0f, 1.0f, {384.0f, 833.0f}},
     {20.0f, -20.0f}},
    {{nullptr, {kZukDesignWidth, -200.0f}, ZukStretch(), 3},
     {1.0f, 1.0f, {216.0f, 707.0f}},
     {-20.0f, 0.0f}},
    {{nullptr, {0.0f, -200.0f}, ZukStretch(), 3}, {2.0f, 1.0f, {584.0f, 692.0f}}, {0.0f, 0.0f}},
};
constexpr float kSwingPause = 0.5f;
constexpr float kSwingSeconds = 0.3f;

constexpr ZukSpriteSpec kHand{"Main_hand.png", {1500.0f, 466.0f}, ZukStretch(), 2};
constexpr Entry kHandEntry{3.0f, 1.0f, {749.0f, 466.0f}};

constexpr HomeButton kPlay{{"Main_play-button.png", nullptr, {217.0f, -500.0f}, ZukUniform(), 10},
                           {4.0f, 0.5f, {217.0f, 527.0f}},
                           &HomeScreen::fun_PlayAction};
constexpr HomeButton kMiniGame{{"Main_mini-game.png", nullptr, {194.0f, -500.0f}, ZukUniform(), 10},
                               {4.1f, 0.5f, {194.0f, 366.0f}},
                               &HomeScreen::fun_MiniGameAction};
constexpr HomeButton kLanguage{
    {"Main_multi-lang.png", nullptr, {275.0f, -500.0f}, ZukUniform(), 10},
    {4.2f, 0.5f, {275.0f, 253.0f}},
    &HomeScreen::fun_langaugeAction};

// A title tap: the words squeeze to (0.8, 0.85) and back twice, 0.05 s each way, at most once in
// kTitleBusySeconds.
constexpr float kTitleBusySeconds = 1.0f;
constexpr float kSqueezeSeconds = 0.05f;
constexpr petal::Vec2 kSqueezeScale{0.8f, 0.85f};

// ---- Actions -----------------------------------------------------------------------------------

petal::FiniteTimeAction* easedMove(float seconds, petal::Vec2 to) {
    // Back-out easing runs past its goal and settles back, so the node overshoots `to` before it
    // rests there.
    return petal::EasedAction::createBackOut(petal::MoveTo::create(seconds, to));
}

// The entry, then the swings.
petal::Action* entryAction(const Entry& entry, std::array<float, 2> swings = {}) {
    std::vector<petal::FiniteTimeAction*> parts;
    if (entry.wait > 0.0f) {
        parts.push_back(petal::DelayTime::create(entry.wait));
    }
    parts.push_back(easedMove(entry.seconds, entry.to));
    for (const float degrees : swings) {
        // An angle of 0 adds no steps at all, not even the pause, so the third word, the hand and
        // the buttons end with their move.
        if (degrees != 0.0f) {
            parts.push_back(petal::DelayTime::create(kSwingPause));
            parts.push_back(petal::RotateTo::create(kSwingSeconds, degrees));
            parts.push_back(petal::RotateTo::create(kSwingSeconds, 0.0f));
        }
    }
    return petal::Sequence::createWithVector(parts);
}

petal::Action* titleSqueeze() {
    // The lambdas make a new action for each step, since one action object cannot stand at two
    // places in a sequence. Four steps of 0.05 s take 0.2 s, well within the busy second.
    const auto squeeze = [] {
        return petal::EasedAction::createBackOut(
            petal::ScaleTo::createXY(kSqueezeSeconds, kSqueezeScale.x, kSqueezeScale.y));
    };
    const auto release = [] { return petal::ScaleTo::createXY(kSqueezeSeconds, 1.0f, 1.0f); };
    return petal::Sequence::create({squeeze(), release(), squeeze(), release()});
}

}  // namespace

std::array<const char*, 3> HomeScreen::titlePictures(int languageID) {
    // Row 10, the English one, catches every number out of range: -1 and 12 both lead to it, so
    // the index below stays valid.
    const int row = languageID >= 0 && languageID <= 9 ? languageID : 10;
    return kTitlePictures[static_cast<size_t>(row)];
}

bool HomeScreen::init() {
    if (!beginScreen({.keypad = true})) {
        return false;
    }
    // Comes before buildPicture, which reads LanguageID for the title words and for the number
    // sent to the host.
    ZukResolveLanguageID();
    Which_Phase = 1;
    demoClass::ZukPromotion_ShowMoreButton();

    titleBusy_ = 0;
    clearNailDesignForNewHand();

    ZukSound::playEffect(kTitleSound);
    // beginScreen is asked for the keypad only, and the layer's touches go on after kTouchDelay.
    // touchesBegan uses the title sprites without a null check, so they must be placed by then.
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::setTouchOn, kTouchDelay);

    buildPicture();
    buildButtons();

    sendScreenName("HomeScreen");
    demoClass::ZukPromotion_ShowHomeScreenPopup(true);
    create_SettingPanel();
    // The pop-ups a tap here opens find their pictures decoded.
    LanguageSelection::prepareAhead();
    MiniGame_LevelScreen::prepareAhead();
    return true;
}

void HomeScreen::buildPicture() {
    // Selected_BG picks the file: 2 gives "background-2.png". The name is a temporary string that
    // lives until this statement ends, so the spec made by withFile must not be kept for later
    // use.
    background_ =
        placeSprite(kBackground.withFile(ZukNumberedFile(kBackground.file, Selected_BG).c_str()));

    light_ = placeSprite(kLights);
    if (petal::Animation* lights = petal::Animation::create(kLightFrameSeconds)) {
        for (const char* frame : kLightFrames) {
            lights->addFrameWithFile(frame);
        }
        lights->setRestoreOriginalFrame(true);
        light_->runAction(petal::RepeatForever::create(petal::Animate::create(lights)));
    }

    // The title words are made straight from the current language's pictures, each at its own
    // size, and the host is told the language text right after.
    const std::array<const char*, 3> words = titlePictures(LanguageID);
    for (size_t i = 0; i < title_.size(); ++i) {
        title_[i] = placeSprite(kTitleWords[i].sprite.withFile(words[i]));
    }
    demoClass::My_LanguageCodeIs(ZukHostLanguageNumber(LanguageID));
    for (size_t i = 0; i < title_.size(); ++i) {
        title_[i]->runAction(entryAction(kTitleWords[i].entry, kTitleWords[i].swings));
    }

    hand_ = placeSprite(kHand);
    hand_->runAction(entryAction(kHandEntry));
}

void HomeScreen::buildButtons() {
    const auto place = [this](const HomeButton& button) {
        const ZukPlacedButton placed = placeButton(button.button, button.handler);
        // The entry runs on the menu, which carries its item along. Without a menu there is
        // nothing to move, and the placed button is handed back as it is.
        if (placed.menu != nullptr) {
            placed.menu->runAction(entryAction(button.entry));
        }
        return placed;
    };
    play_ = place(kPlay);
    miniGame_ = place(kMiniGame);
    language_ = place(kLanguage);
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

void HomeScreen::touchesBegan(const petal::TouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    recordTouch(touches);
    bool onTitle = false;
    for (const petal::Sprite* word : title_) {
        onTitle = onTitle || word->boundingBox().containsPoint(touchPoint());
    }
    // A tap during the busy second is dropped, not queued: after a tap at 0 s, one at 0.6 s does
    // nothing and one at 1.1 s squeezes the words again.
    if (onTitle && titleBusy_ == 0) {
        squeezeTitle();
    }
}

void HomeScreen::squeezeTitle() {
    titleBusy_ = 1;
    ZukTimer::ZukScheduleOnce(this, &HomeScreen::reset_title_flag, kTitleBusySeconds);
    ZukSound::playEffect(kTitleSound);
    for (petal::Sprite* word : title_) {
        // Removes the entry and swing steps not yet run as well, so the squeeze has the word to
        // itself. A word has to have landed before this for it to rest in its place.
        word->stopAllActions();
        word->runAction(titleSqueeze());
    }
}

void HomeScreen::touchesMoved(const petal::TouchSet& touches) {
    recordTouch(touches);
    petal::logDebug(kTag, "touch moved to (%g, %g)", touchPoint().x, touchPoint().y);
}

// ---- Buttons -----------------------------------------------------------------------------------

void HomeScreen::fun_PlayAction(petal::Ref* sender) {
    demoClass::ZukPromotion_HideMoreButton();
    // init sets this to 1; it changes before "Phase1" is presented, so that the next screen
    // already finds 2.
    Which_Phase = 2;
    ZukClick(kZukButtonClick, sender);
    ZukNavigation::presentScreenNamed("Phase1");
    // Stops the layer's own actions. Those of the title words, the hand and the buttons run on
    // their own nodes.
    stopAllActions();
}

void HomeScreen::fun_MiniGameAction(petal::Ref* sender) {
    demoClass::ZukPromotion_HideMoreButton();
    // Tells keyBackClicked that this pop-up is up. The tag miniGame passed below must stay the
    // same as the one removed there.
    isOpenMore = 1;
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    ZukClick(kZukButtonClick, sender);
    ZukOpenPopup<MiniGame_LevelScreen>(this, kMiniGamePopupZ, miniGame);
    stopAllActions();
}

void HomeScreen::fun_langaugeAction(petal::Ref* sender) {
    demoClass::ZukPromotion_HideMoreButton();
    isLangOpen = 1;
    ZukClick(kZukButtonClick, sender);
    ZukOpenPopup<LanguageSelection>(this, kLanguagePopupZ, multi);
    stopAllActions();
}

// ---- Back key ----------------------------------------------------------------------------------

void HomeScreen::keyBackClicked() {
    // One press closes one pop-up, the mini-game one first. Each branch clears its own flag, so
    // that the next press moves on to the next case instead of removing the same pop-up again.
    // With neither flag set, the press stops the effects and turns to the host.
    if (isOpenMore == 1) {
        demoClass::ZukPromotion_ShowHomeScreenPopup(true);
        isOpenMore = 0;
        ZukRemovePopup(this, miniGame);
    } else if (isLangOpen == 1) {
        isLangOpen = 0;
        demoClass::ZukPromotion_ShowHomeScreenPopup(true);
        ZukRemovePopup(this, multi);
    } else {
        isOpenMore = 0;
        ZukSound::stopAllEffects();
        demoClass::getInstance();
    }
}
