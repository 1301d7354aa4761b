/*
 * Shows one saved picture and one button, and leaves by presenting another screen. init loads the
 * picture or falls back to an empty sprite, then places the button and sets the host's promotion
 * state. Both ways out, replayGame and keyBackClicked, ask for "HomeScreen" by name. The touch
 * handlers share one recorder, which keeps a point and logs it.
 */
#include "screens/GameCompliteScreen.h"

#include "helpers/ScreenPhotograph.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukNavigation.h"
#include "helpers/ZukSound.h"
#include "host/demoClass.h"
#include "petal/log.h"
#include "petal/sprite.h"
#include "petal/touch.h"

namespace {

constexpr const char* kTag = "GameCompliteScreen";

// ---- Layout, in build order --------------------------------------------------------------------

// The finished picture, 50 units below the centre and stretched upright; without one, an empty
// sprite at the centre.
constexpr ZukSpriteSpec kPicture{nullptr, {384.0f, 462.0f}, ZukStretchY(1.13f)};
constexpr ZukSpriteSpec kNoPicture{nullptr, {384.0f, 512.0f}, ZukStretchY(1.13f)};
constexpr ZukButtonSpec kReplay{"Setting_replay.png", "", {633.0f, 180.0f}, ZukStretch(1.0f, 0.8f)};
constexpr ZukClickSpec kReplayClick{.stopsEffectsFirst = false};

}  // namespace

bool GameCompliteScreen::init() {
    if (!beginScreen({.keypad = true, .touches = true})) {
        return false;
    }
    // A picture that is missing or does not decode (loadPhotograph logs it) shows nothing, never
    // the engine's stand-in picture.
    picture_ = loadPhotograph(demoClass::kSharedPictureName);
    if (picture_ != nullptr) {
        ZukPlaceNode(this, picture_, kPicture, window());
    } else {
        // Gives picture_ a sprite in this case too, so that users of pictureSprite() need not tell
        // the two apart.
        picture_ = petal::Sprite::create();
        ZukPlaceNode(this, picture_, kNoPicture, window());
    }
    replay_ = placeButton(kReplay, &GameCompliteScreen::replayGame);

    sendScreenName("GameCompliteScreen");
    // The opposite of what HomeScreen::init sends, which turns both on again once replay or the
    // back key leads there.
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    demoClass::ZukPromotion_HideMoreButton();
    return true;
}

void GameCompliteScreen::replayGame(petal::Ref* sender) {
    ZukClick(kReplayClick, sender);
    ZukNavigation::presentScreenNamed("HomeScreen");
}

void GameCompliteScreen::keyBackClicked() {
    ZukSound::stopAllEffects();
    ZukNavigation::presentScreenNamed("HomeScreen");
}

void GameCompliteScreen::recordEngineTouch(const petal::TouchSet& touches, const char* phase) {
    // front() needs at least one touch, so an empty set leaves location_ as it was. Of several
    // touches only the first is kept.
    if (touches.empty()) {
        return;
    }
    location_ = touches.front()->location();
    petal::logDebug(kTag, "touch %s at (%g, %g)", phase, location_.x, location_.y);
}

void GameCompliteScreen::touchesBegan(const petal::TouchSet& touches) {
    recordEngineTouch(touches, "began");
}

void GameCompliteScreen::touchesMoved(const petal::TouchSet& touches) {
    recordEngineTouch(touches, "moved");
}

void GameCompliteScreen::touchesEnded(const petal::TouchSet& touches) {
    recordEngineTouch(touches, "ended");
}
