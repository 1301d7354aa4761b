/*
 * Offers a grid of language buttons over the home screen and turns a tap into a stored language
 * and a newly built home screen. init() builds the background, the close button and the language
 * buttons with one shared handler, Button_TouchMethod(), which sends each tap by its tag to
 * close() or chooseLanguage(). Both end by moving the layer out of the window and clearing the
 * shared isLangOpen, but only a choice changes LanguageID and replaces the scene.
 */
#include "screens/LanguageSelection.h"

#include "helpers/ZukAhead.h"
#include "helpers/ZukButton.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukLanguage.h"
#include "helpers/ZukNavigation.h"
#include "helpers/ZukTagDispatch.h"
#include "host/demoClass.h"
#include "petal/log.h"
#include "petal/sprite.h"
#include "state/SharedState.h"

namespace {

constexpr const char* kTag = "LanguageSelection";

// ---- Layout, in build order (each button alone in its menu; later ones drawn above) ------------

// Full-screen and itself a button without action, so every tap on the pop-up is taken here.
constexpr ZukButtonSpec kBackground{"PopUp_Bg.png", nullptr, {384.0f, 512.0f},
                                    ZukStretch(),   0,       LanguageSelection::kBackgroundTag};
// Centred on the background item, as its child.
constexpr const char* kBoxFile = "PopUp_Box.png";
constexpr ZukButtonSpec kClose{"PopUp_Close.png", nullptr, {675.0f, 850.0f},
                               ZukUniform(),      0,       LanguageSelection::kCloseTag};
// Language i: picture "Language_%d.png" with i, tag i, at column i % 3 of row i / 3.
constexpr ZukButtonSpec kLanguage{"Language_%d.png", nullptr, {}, ZukUniform(0.6f)};
// Language 7 stands in column 7 % 3 = 1 and row 7 / 3 = 2, at (380, 400). With 11 languages the
// last row holds just 9 and 10, at x 180 and 380.
constexpr float kColumns[3] = {180.0f, 380.0f, 580.0f};
constexpr float kRows[4] = {740.0f, 570.0f, 400.0f, 240.0f};

// Choosing stops what still plays; closing does not.
constexpr ZukClickSpec kChooseClick{.sound = "Button_Sound_5.ogg"};
constexpr ZukClickSpec kCloseClick{.sound = "Button_Sound_5.ogg", .stopsEffectsFirst = false};

}  // namespace

petal::Scene* LanguageSelection::scene() {
    return ZukSceneOf<LanguageSelection>();
}

LanguageSelection::~LanguageSelection() {
    forgetIn(multi);
}

petal::Vec2 LanguageSelection::languageButtonPosition(int languageID) {
    // Both tables are indexed straight from the ID, so a negative or too large value has to stop
    // here.
    if (languageID < 0 || languageID >= kLanguageCount) {
        return {};
    }
    return {kColumns[languageID % 3], kRows[languageID / 3]};
}

void LanguageSelection::prepareAhead() {
    ZukPicturesAhead({kBackground.normal, kBoxFile, kClose.normal});
    for (int i = 0; i < kLanguageCount; ++i) {
        ZukPictureAhead(ZukNumberedFile(kLanguage.normal, i));
    }
}

bool LanguageSelection::init() {
    if (!beginScreen({.keypad = true, .touches = true})) {
        return false;
    }
    backgroundItem_ = makeButton(kBackground, &LanguageSelection::Button_TouchMethod);
    petal::Sprite* box = petal::Sprite::createWithFile(kBoxFile);
    // The box is a child of the item, so its position is in the item's own coordinates: half the
    // content size, not the window position in kBackground.
    const petal::Size itemSize = backgroundItem_->contentSize();
    box->setPosition({itemSize.width / 2.0f, itemSize.height / 2.0f});
    backgroundItem_->addChild(box);
    ZukButton::btnAdd(backgroundItem_, this, kBackground.position.x, kBackground.position.y);

    closeItem_ = placeButton(kClose, &LanguageSelection::Button_TouchMethod).item;

    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string file = ZukNumberedFile(kLanguage.normal, i);
        ZukButtonSpec language = kLanguage;
        // The spec only borrows the characters of `file`, which therefore has to live until
        // placeButton() has returned.
        language.normal = file.c_str();
        language.position = languageButtonPosition(i);
        language.tag = i;
        languageItems_[static_cast<size_t>(i)] =
            placeButton(language, &LanguageSelection::Button_TouchMethod).item;
    }

    sendScreenName("LanguageSelection");
    return true;
}

petal::MenuItemImage* LanguageSelection::languageItem(int languageID) const {
    if (languageID < 0 || languageID >= kLanguageCount) {
        return nullptr;
    }
    return languageItems_[static_cast<size_t>(languageID)];
}

// A language's tag is its ID, so the range 0 to kLanguageCount - 1 hands the tag on to
// chooseLanguage() unchanged. The close tag, 1001, has to stay outside that range.
void LanguageSelection::Button_TouchMethod(petal::Ref* sender) {
    // The background (kBackgroundTag) is in no range: it does nothing.
    static constexpr ZukTagAction<LanguageSelection> kActions[] = {
        {kCloseTag, kCloseTag, &LanguageSelection::close},
        {0, kLanguageCount - 1, &LanguageSelection::chooseLanguage},
    };
    ZukDispatchByTag(this, sender, kActions);
}

void LanguageSelection::close(int /*tag*/) {
    ZukClick(kCloseClick);
    demoClass::ZukPromotion_ShowMoreButton();
    demoClass::ZukPromotion_ShowHomeScreenPopup(true);
    isLangOpen = 0;
    moveOutOfWindow();
}

void LanguageSelection::chooseLanguage(int languageID) {
    ZukClick(kChooseClick);
    // The choice is set and stored before the new home screen is requested, because that screen's
    // set-up resolves its language from the stored choice.
    LanguageID = languageID;
    ZukStoreLanguageChoice(languageID);
    moveOutOfWindow();
    ZukNavigation::presentScreenNamed("HomeScreen");
    isLangOpen = 0;
}

void LanguageSelection::touchesEnded(const petal::TouchSet& touches) {
    recordTouch(touches);
    petal::logDebug(kTag, "touch ended at (%g, %g)", touchPoint().x, touchPoint().y);
}

void LanguageSelection::keyBackClicked() {
    demoClass::ZukPromotion_ShowMoreButton();
}
