// PLACEHOLDER: see Phase1.h.
#include "screens/Phase1.h"

#include "helpers/ZukNavigation.h"
#include "host/demoClass.h"
#include "screens/HomeScreen.h"
#include "state/NailDesignState.h"
#include "state/SharedState.h"

namespace {

// ---- Layout, in build order (files numbered by the design state) -------------------------------

constexpr ZukSpriteSpec kBackground{"background-%d.png", {384.0f, 512.0f}};
constexpr ZukSpriteSpec kHand{"hand_use_%d.png", {384.0f, 512.0f}};

}  // namespace

bool Phase1::init() {
    if (!beginScreen({.keypad = true})) {
        return false;
    }
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    // Selected_BG 2 turns the pattern into "background-2.png". Background goes first: both
    // pictures share the centre 384, 512, and the one added later lies on top.
    placeSprite(kBackground.withFile(ZukNumberedFile(kBackground.file, Selected_BG).c_str()));
    placeSprite(kHand.withFile(ZukNumberedFile(kHand.file, Selected_Finger).c_str()));
    sendScreenName("MiniGame_Phase1");
    return true;
}

void Phase1::keyBackClicked() {
    // The flag is process-wide, so it can outlive this screen. Returning early spends one press on
    // clearing it; the next press leaves.
    if (isOpenMore == 1) {
        isOpenMore = 0;
        return;
    }
    ZukNavigation::presentView(HomeScreen::scene());
}
