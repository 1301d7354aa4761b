// PLACEHOLDER: see Phase2.h.
#include "design/Phase2.h"

#include "design/DesignControls.h"
#include "design/Phase1.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukNavigation.h"
#include "host/demoClass.h"
#include "state/NailDesignState.h"
#include "state/SharedState.h"

namespace {

// ---- Layout, in build order --------------------------------------------------------------------

constexpr ZukSpriteSpec kBackground{"background-%d.png", {384.0f, 512.0f}, ZukStretch(), 1};
constexpr ZukSpriteSpec kHand{"phse2_finger-%d.png", {384.0f, 512.0f}, ZukStretch(), 2};

}  // namespace

bool Phase2::init() {
    if (!beginScreen({.keypad = true})) {
        return false;
    }
    placeSprite(kBackground.withFile(ZukNumberedFile(kBackground.file, Selected_BG).c_str()));
    placeSprite(kHand.withFile(ZukNumberedFile(kHand.file, Selected_Finger).c_str()));
    placeButton(kDesignHomeButton, &Phase2::method_one);
    placeButton(kPhase2BackArrow, &Phase2::PreviousAction);
    sendScreenName("Phase2");
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    return true;
}

void Phase2::method_one(petal::Ref* sender) {
    leaveDesignScreenForHome(this, sender);
}

void Phase2::PreviousAction(petal::Ref* sender) {
    ZukClick({.disablesButton = true}, sender);
    ZukNavigation::presentView(Phase1::scene());
}

void Phase2::keyBackClicked() {
    designScreenBackKey(this, miniGame3);
}
