// PLACEHOLDER: see Design_Portrait.h.
#include "design/Design_Portrait.h"

#include <string>

#include "design/DesignControls.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukNavigation.h"
#include "host/demoClass.h"
#include "petal/file_utils.h"
#include "petal/texture_cache.h"
#include "screens/GameCompliteScreen.h"
#include "state/SharedState.h"

namespace {

// ---- Layout, in build order --------------------------------------------------------------------

constexpr ZukSpriteSpec kPhotograph{nullptr, {384.0f, 512.0f}, ZukStretch(), 0};

}  // namespace

bool Design_Portrait::init() {
    if (!beginScreen({.keypad = true})) {
        return false;
    }
    const std::string photograph =
        petal::FileUtils::shared().writablePath() + demoClass::kSharedPictureName;
    petal::TextureCache::shared().remove(photograph);  // rewritten by every photograph
    if (petal::FileUtils::shared().exists(photograph)) {
        placeSprite(kPhotograph.withFile(photograph.c_str()));
    }
    placeButton(kPortraitForwardArrow, &Design_Portrait::method_one);
    sendScreenName("Design_Portrait");
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    demoClass::ZukPromotion_HideMoreButton();
    return true;
}

void Design_Portrait::method_one(petal::Ref* sender) {
    ZukClick({.disablesButton = true}, sender);
    ZukNavigation::presentView(GameCompliteScreen::scene());
}

void Design_Portrait::keyBackClicked() {
    designScreenBackKey(this, miniGame4);
}
