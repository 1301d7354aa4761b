/*
 * Runs a screen on which a hand is dressed with a background, skin, nail shape, rings or
 * ready-made art. A touch passes through a row of hit tests; the one that matches changes the
 * sprites on the hand and reports the choice with a choose or put call. The bottom buttons set
 * category_, which tells the arrow handlers what to page, while panels_ owns the paging itself. A
 * ring is the one choice that is dragged, from touchesBegan through touchesMoved to dropRing.
 * Tapping a nail leads to Phase2, and the forward arrow photographs the hand and leads to
 * Design_Portrait.
 */
#include "design/Phase1.h"

#include <cstdio>
#include <string>

#include "design/DesignControls.h"
#include "design/Design_Portrait.h"
#include "design/NailCut.h"
#include "design/Phase2.h"
#include "helpers/ScreenPhotograph.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukFile.h"
#include "helpers/ZukImage.h"
#include "helpers/ZukMultiLanguageString.h"
#include "helpers/ZukNavigation.h"
#include "helpers/ZukPulse.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTagDispatch.h"
#include "host/demoClass.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/file_utils.h"
#include "petal/label_ttf.h"
#include "petal/layer.h"
#include "petal/log.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/particle_system.h"
#include "petal/random_source.h"
#include "petal/scheduler.h"
#include "petal/sprite.h"
#include "petal/texture_cache.h"
#include "petal/touch.h"
#include "state/NailDesignEvents.h"
#include "state/NailDesignState.h"
#include "state/SharedState.h"

namespace {

constexpr const char* kTag = "Phase1";

// ---- Layout, in build order --------------------------------------------------------------------

// Each finger's places on the hand. The painted nail's scale is a plain factor (not of sx, sy).
struct FingerPlaces {
    petal::Vec2 paintedNail;
    float paintedRotation;
    petal::Vec2 paintedScale;
    petal::Vec2 smallNail;
    float smallRotation;
    ZukScale smallScale;
    petal::Vec2 ring;
    float ringRotation;
    petal::Vec2 ringBurst;
};
// Rows go from finger 1 to finger 5 and are read through slot(). The small nail of finger 4 stands
// one unit right of the painted one and is turned 28 degrees, not 25.
constexpr FingerPlaces kFingerPlaces[Phase1::kFingers] = {
    {{293, 684},
     0,
     {0.15f, 0.18f},
     {293, 684},
     0,
     ZukStretch(0.8f, 0.95f),
     {294, 516},
     0,
     {292, 494}},
    {{429, 766}, 13, {0.2f, 0.19f}, {429, 766}, 13, ZukStretch(), {376, 524}, 12, {370, 497}},
    {{532, 750}, 22, {0.2f, 0.19f}, {532, 750}, 22, ZukStretch(), {453, 505}, 20, {450, 484}},
    {{624, 689}, 25, {0.2f, 0.19f}, {625, 689}, 28, ZukStretch(), {522, 475}, 30, {512, 450}},
    {{672, 418}, 60, {0.2f, 0.19f}, {672, 418}, 60, ZukStretch(), {578, 347}, 50, {570, 336}},
};

// The painted nails are cut out of each finger's painting (or, for a finger never painted, of
// the first finger's painting or a background) under the shape's mask. The sources stay under
// the background; a painted nail not shown lies there too.
constexpr const char* kPaintingFile = "Nail_Painted%d.png";
constexpr ZukSpriteSpec kMaskSource{"nail_use_%d.png", {445.0f, 535.0f}, ZukStretch(), 0};
constexpr ZukSpriteSpec kPaintingSource{nullptr, {384.0f, 512.0f}, {}, 0};
constexpr ZukSpriteSpec kPaintingFallback{"background-1.png", {384.0f, 512.0f}, ZukStretch(), 0};
constexpr ZukSpriteSpec kPaintedNail{nullptr, {384.0f, 512.0f}, ZukStretch(), 0};
// Doubles as a mark: buildHand hides the plain nail of a finger whose painted nail has this z, so
// giving a nail another z changes which of the two is shown.
constexpr int kPaintedNailShownZ = 5;

// The z values stack the screen: cut sources at 0, background at 1, hand at 2, small nails at 3,
// shown painted nails and worn rings at 5, ready-made art and thumbnails at 6, ring targets at 7,
// the finger hint at 10, a dragged ring at 50 and the reset pop-up at 1000.
constexpr ZukSpriteSpec kBackground{"background-%d.png", {384.0f, 512.0f}, ZukStretch(), 1};
constexpr ZukSpriteSpec kBackgroundBurst{
    "BGChange_Particle.plist", {384.0f, 512.0f}, ZukStretch(), 1};
constexpr ZukSpriteSpec kHand{"hand_use_%d.png", {407.0f, 287.0f}, ZukStretch(), 2};
constexpr ZukSpriteSpec kHandBurst{"HandChange_Particle.plist", {421.0f, 330.0f}, ZukStretch(), 5};
constexpr ZukSpriteSpec kSmallNail{"nai_use_small_%d.png", {}, {}, 3};
// Shown once a shape is chosen here; it is the panel's thumbnail picture, not the small one
// buildHand starts with.
constexpr const char* kChangedSmallNail = "nail_thumb_%d.png";
constexpr ZukSpriteSpec kFingerRing{"use_ring-1.png", {}, ZukStretch(), 5};
constexpr const char* kRingPicture = "use_ring-%d.png";
// Starts hidden at 0.2; a drag shows it and pulses it between 0.4 and 0.5 of the window factor,
// which widens the box a drop is tested against.
constexpr ZukSpriteSpec kRingTarget{"zoom hint.png", {}, ZukUniform(0.2f), 7};
constexpr ZukSpriteSpec kRingBurst{"RingChange_Particle.plist", {421.0f, 330.0f}, ZukStretch(), 6};
constexpr ZukSpriteSpec kReadymade{
    "use_Radimate-nail-1.png", {492.872955f, 601.907959f}, ZukStretch(), 6};
constexpr const char* kReadymadePicture = "use_Radimate-nail-%d.png";
constexpr ZukSpriteSpec kBottomPanel{"Bottom_panel.png", {384.0f, 185.0f}, ZukStretch(), 5};
constexpr ZukSpriteSpec kBottomButton{"ph1_Bottom_btn_%d.png", {0.0f, 179.0f}, ZukUniform(), 6};
constexpr float kBottomButtonX[Phase1::kFingers] = {115.0f, 250.0f, 385.0f, 520.0f, 655.0f};
constexpr ZukSpriteSpec kPanelFrame{"Scroll_panel.png", OptionPanels::kParked, ZukStretch(), 5};
constexpr ZukButtonSpec kUpArrow{"Scroll_panel_UP.png", nullptr, OptionPanels::kParked,
                                 ZukStretch(), 7};
constexpr ZukButtonSpec kDownArrow{"Scroll_panel_DOWN.png", nullptr, OptionPanels::kParked,
                                   ZukStretch(), 7};
constexpr ZukSpriteSpec kFingerHint{"zoom hint.png", {}, ZukUniform(), 10};

// The reset pop-up, built closed (scale 0) at z 1000.
constexpr int kResetPopupZ = 1000;
constexpr ZukButtonSpec kResetBackdrop{
    "iron_zoom_panel_bg.png", nullptr, {384.0f, 512.0f}, ZukStretch()};
constexpr ZukSpriteSpec kResetPicture{"Reset_popup.png", {384.0f, 512.0f}, ZukStretch()};
constexpr ZukSpriteSpec kResetMessage{nullptr, {384.0f, 600.0f}, ZukStretch(0.8f, 1.0f)};
constexpr const char* kResetFont = "Arial Rounded MT Bold";
constexpr float kResetFontSize = 35.0f;
constexpr petal::Color3B kResetTextColor{110, 40, 90};  // dark on the pop-up's pale box
constexpr const char* kResetLines[3] = {"If you want to design your", "own nail art,These nail art",
                                        "stickers will be lost"};
constexpr ZukButtonSpec kResetYes{"Reset_yes.png", nullptr, {270.0f, 400.0f},
                                  ZukStretch(),    0,       Phase1::kResetYesTag};
constexpr ZukButtonSpec kResetNo{"Reset_no.png", nullptr, {470.0f, 400.0f},
                                 ZukStretch(),   0,       Phase1::kResetNoTag};

// ---- Timings and sounds ------------------------------------------------------------------------

constexpr float kPulseSeconds = 0.3f;      // hint, bottom button and ring target, each way
constexpr float kBounceSeconds = 0.2f;     // a tapped thumbnail, each way
constexpr float kPopupOpenSeconds = 0.2f;  // to 1.1, then to 1
constexpr float kPopupCloseSeconds = 0.3f;
constexpr int kDraggedRingZ = OptionPanels::kDraggedRingZ;
// The last of the 39 ring thumbnails takes rings off instead of putting one on, so a drag carries
// one of 1 to 38.
constexpr int kRemoveRingsThumbnail = 39;

// By category; the null entry means that the hands' button opens its panel without a spoken line.
constexpr const char* kCategoryLines[Phase1::kFingers] = {
    "Change the background.ogg", nullptr, "Shape the nails.ogg",
    "Can i have a nice ring for me.ogg", "I want the readymade nail art.ogg"};
constexpr const char* kCompliments[5] = {"Wow gorgeous.ogg", "Wow that's superb.ogg",
                                         "Good one.ogg", "Wow that looks nice.ogg",
                                         "That looks beautiful.ogg"};
constexpr const char* kButtonSound = "Button.ogg";

// ---- Helpers -----------------------------------------------------------------------------------

void replay(petal::ParticleSystem* burst) {
    // Stopping first lets a burst that is still running start over on a quick second tap.
    burst->stop();
    burst->reset();
}

petal::ParticleSystem* placeBurst(petal::Node* parent, const ZukSpriteSpec& layout,
                                  const ZukWindow& window) {
    petal::ParticleSystem* burst = petal::ParticleSystem::create(layout.file);
    ZukPlaceNode(parent, burst, layout, window);
    // Built stopped, so that no burst plays on entry; a choice or a landed ring starts it later.
    burst->stop();
    return burst;
}

bool isFingerNumber(int finger) {
    return finger >= 1 && finger <= Phase1::kFingers;
}

// Fingers and categories count from 1, the sprite arrays from 0. nail_painted and selected_ring
// are indexed by the finger itself and must not go through this.
size_t slot(int finger) {
    return static_cast<size_t>(finger - 1);
}

}  // namespace

// ---- Building ----------------------------------------------------------------------------------

Phase1::~Phase1() {
    Phase2::forgetPolishMaskAhead();
}

// The order matters. buildHand reads the z of the painted nails, buildFingerHint the places of the
// small nails, and the Create_Panel calls need the layer and factors that buildPanelFrame hands to
// panels_. If beginScreen fails, nothing is built and false goes back to the caller.
bool Phase1::init() {
    if (!beginScreen({.keypad = true})) {
        return false;
    }
    buildPaintedNails();
    I5_Height = 0;
    buildHand();
    buildRings();
    buildBottomBar();
    buildPanelFrame();
    Create_Panel_Background();
    Create_Panel_Hand();
    Create_Panel_Nail();
    Create_Panel_Ring();
    Create_Panel_ReadyNail();
    setTouchEnabled(true);
    buildFingerHint();
    sendScreenName("MiniGame_Phase1");
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    buildTopButtons();
    // The close-up a nail's tap opens and the portrait the forward arrow leads to find their
    // pictures decoded.
    Phase2::prepareAhead();
    Design_Portrait::prepareAhead();
    return true;
}

void Phase1::buildPaintedNails() {
    const std::string writable = petal::FileUtils::shared().writablePath();
    const std::string mask = ZukNumberedFile(kMaskSource.file, Selected_Nail_Shape);
    // An unpainted finger shows its small nail: its cut is an empty sprite in the cut's place,
    // under the background. A painted finger's file is checked (ZukCanReadPicture) and, being
    // rewritten between visits, dropped from the cache, so that never an older one shows.
    for (int finger = 1; finger <= kFingers; ++finger) {
        if (!nail_painted[finger]) {
            petal::Sprite* nail = petal::Sprite::create();
            ZukPlaceNode(this, nail, kPaintedNail, window());
            nail->setVisible(false);
            paintedNails_[slot(finger)] = nail;
            continue;
        }
        const std::string path = writable + ZukNumberedFile(kPaintingFile, finger);
        const bool usable = ZukCanReadPicture(path);
        if (usable) {
            petal::TextureCache::shared().remove(path);
        }
        petal::Sprite* maskSource = placeSprite(kMaskSource.withFile(mask.c_str()));
        // An unreadable file still gets a cut, made from the fallback, so every finger has its
        // sprite in paintedNails_ and later code needs no null test; that cut is kept hidden.
        petal::Sprite* paintingSource = usable ? placeSprite(kPaintingSource.withFile(path.c_str()))
                                               : placeSprite(kPaintingFallback);
        petal::Sprite* nail = maskedSpriteWithSprite(paintingSource, maskSource, 0.0f, 0.0f);
        // The sources stay in the layer under the opaque background, where nothing of them can
        // be seen; not drawing them saves window-sized fills a frame.
        maskSource->setVisible(false);
        paintingSource->setVisible(false);
        const bool shown = usable && ZukImage::hasPicture(nail);
        if (!shown) {
            petal::logWarning(kTag, "finger %d: %s cannot be shown; the plain nail stays", finger,
                              path.c_str());
        }
        ZukPlaceNode(this, nail, kPaintedNail, window());
        if (shown) {
            reorderChild(nail, kPaintedNailShownZ);
        }
        nail->setVisible(shown);  // under the background it could not be seen either
        paintedNails_[slot(finger)] = nail;
    }
    // kPaintedNail put every cut at the centre with a window scale; this pass overwrites both with
    // the finger's own values. Finger 2 goes to (429, 766), turned 13 degrees, at 0.2 by 0.19.
    for (int finger = 1; finger <= kFingers; ++finger) {
        const FingerPlaces& place = kFingerPlaces[slot(finger)];
        petal::Sprite* nail = paintedNails_[slot(finger)];
        nail->setPosition(place.paintedNail);
        nail->setRotation(place.paintedRotation);
        nail->setScaleX(place.paintedScale.x);
        nail->setScaleY(place.paintedScale.y);
    }
}

void Phase1::buildHand() {
    // The temporary name lives until the end of this full statement, so the pointer taken from it
    // is good while placeSprite runs.
    background_ =
        placeSprite(kBackground.withFile(ZukNumberedFile(kBackground.file, Selected_BG).c_str()));
    backgroundBurst_ = placeBurst(this, kBackgroundBurst, window());
    hand_ = placeSprite(kHand.withFile(ZukNumberedFile(kHand.file, Selected_Finger).c_str()));
    handBurst_ = placeBurst(this, kHandBurst, window());

    const std::string small = ZukNumberedFile(kSmallNail.file, Selected_Nail_Shape);
    for (int finger = 1; finger <= kFingers; ++finger) {
        const FingerPlaces& place = kFingerPlaces[slot(finger)];
        ZukSpriteSpec layout = kSmallNail.withFile(small.c_str());
        layout.position = place.smallNail;
        layout.scale = place.smallScale;
        petal::Sprite* nail = placeSprite(layout);
        nail->setRotation(place.smallRotation);
        // A painted nail shows instead, unless its picture could not be cut.
        nail->setVisible(paintedNails_[slot(finger)]->zOrder() != kPaintedNailShownZ);
        smallNails_[slot(finger)] = nail;
    }
}

void Phase1::buildRings() {
    for (int finger = 1; finger <= kFingers; ++finger) {
        const FingerPlaces& place = kFingerPlaces[slot(finger)];
        ZukSpriteSpec ringSpec = kFingerRing;
        ringSpec.position = place.ring;
        petal::Sprite* ring = placeSprite(ringSpec);
        ring->setRotation(place.ringRotation);
        ring->setVisible(false);
        fingerRings_[slot(finger)] = ring;

        ZukSpriteSpec targetSpec = kRingTarget;
        targetSpec.position = place.ring;
        petal::Sprite* target = placeSprite(targetSpec);
        target->setVisible(false);
        ringTargets_[slot(finger)] = target;
    }
    // The first pass put a hidden ring and target on each finger; this one shows the rings chosen
    // earlier. With selected_ring[2] = 7, finger 2 wears use_ring-7.png; 0 means no ring and
    // leaves the sprite hidden.
    for (int finger = 1; finger <= kFingers; ++finger) {
        petal::Sprite* ring = fingerRings_[slot(finger)];
        if (selected_ring[finger] > 0) {
            ring->setVisible(true);
            ZukImage::changeImage(ring,
                                  ZukNumberedFile(kRingPicture, selected_ring[finger]).c_str());
        }
        ringTargets_[slot(finger)]->setPosition(ring->position());
    }
    ringBurst_ = placeBurst(this, kRingBurst, window());
    readymade_ = placeSprite(kReadymade);
    readymade_->setVisible(false);
}

void Phase1::buildBottomBar() {
    bottomPanel_ = placeSprite(kBottomPanel);
    for (int category = 1; category <= kFingers; ++category) {
        ZukSpriteSpec layout = kBottomButton;
        // A named string, not a temporary, because layout keeps only the pointer and is used in a
        // later statement.
        const std::string file = ZukNumberedFile(kBottomButton.file, category);
        layout.file = file.c_str();
        layout.position.x = kBottomButtonX[slot(category)];
        bottomButtons_[slot(category)] = placeSprite(layout);
    }
}

// panels_ moves and dims the arrows, but a press comes to this class first, which picks the kind
// from category_ and calls back into panels_.
void Phase1::buildPanelFrame() {
    PanelChrome chrome;
    chrome.frame = placeSprite(kPanelFrame);
    const ZukPlacedButton up = placeButton(kUpArrow, &Phase1::fun_Scroll_Panel_UPAction);
    const ZukPlacedButton down = placeButton(kDownArrow, &Phase1::fun_Scroll_Panel_DOWNAction);
    chrome.upItem = up.item;
    chrome.upMenu = up.menu;
    chrome.downItem = down.item;
    chrome.downMenu = down.menu;
    panels_.attach(this, chrome, window().sx, window().sy);
}

void Phase1::buildFingerHint() {
    // A random 7 gives 7 % 5 + 1 = 3, so the hint pulses on the third nail.
    const int finger = petal::RandomSource::shared().nextRand() % kFingers + 1;
    ZukSpriteSpec layout = kFingerHint;
    layout.position = smallNails_[slot(finger)]->position();
    hint_ = placeSprite(layout);
    ZukPulse(hint_, window().s, 1.1f * window().s, kPulseSeconds);
}

// Built at scale 0, which is its closed state; touchSmallNails grows it. Everything is a child of
// one layer, so a single scaling opens or closes it all.
void Phase1::buildResetPopup() {
    resetPopup_ = petal::Layer::create();
    resetPopup_->setScale(0.0f);
    addChild(resetPopup_, kResetPopupZ);
    const petal::MenuHandler handler = petal::menuHandler(this, &Phase1::fetch_Reset_Tag);
    ZukPlaceButton(resetPopup_, kResetBackdrop, handler, window());
    ZukPlaceSprite(resetPopup_, kResetPicture, window());
    char text[512];
    // Translated lines can be of any length; a text too long for the buffer is cut at 511 bytes,
    // not written past its end.
    std::snprintf(text, sizeof text, "%s\n%s\n%s", ZukMultiLanguageString(kResetLines[0]),
                  ZukMultiLanguageString(kResetLines[1]), ZukMultiLanguageString(kResetLines[2]));
    petal::LabelTTF* message = petal::LabelTTF::create(text, kResetFont, kResetFontSize);
    message->setColor(kResetTextColor);
    ZukPlaceNode(resetPopup_, message, kResetMessage, window());
    ZukPlaceButton(resetPopup_, kResetYes, handler, window());
    ZukPlaceButton(resetPopup_, kResetNo, handler, window());
}

void Phase1::buildTopButtons() {
    home_ = placeButton(kDesignHomeButton, &Phase1::method_one);
    next_ = placeButton(kPhase1ForwardArrow, &Phase1::method_two);
}

// ---- Touches -----------------------------------------------------------------------------------

void Phase1::touchesBegan(const petal::TouchSet& touches) {
    // Only the first touch counts. The tests run one after another on the same point without
    // asking which panel is open: the thumbnails of closed kinds are parked out of reach, so their
    // tests find nothing. Of the results only that of touchRings is used.
    if (touches.empty()) {
        return;
    }
    location_ = touches.front()->location();
    touchBottomButtons(location_);
    touchBackgrounds(location_);
    touchHands(location_);
    touchNailShapes(location_);
    touchSmallNails(location_);
    if (touchRings(location_)) {
        return;
    }
    touchReadyNails(location_);
}

bool Phase1::touchBottomButtons(petal::Vec2 point) {
    for (int category = 1; category <= kFingers; ++category) {
        petal::Sprite* button = bottomButtons_[slot(category)];
        if (!button->boundingBox().containsPoint(point)) {
            continue;
        }
        ZukClick(kZukButtonClick);
        // The button tapped before is still pulsing; all are stopped so that only the new one
        // pulses.
        for (petal::Sprite* each : bottomButtons_) {
            each->stopAllActions();
        }
        if (const char* line = kCategoryLines[slot(category)]) {
            ZukSound::playEffect(line);
        }
        ZukPulse(button, window().s, 1.1f * window().s, kPulseSeconds);
        openCategory(category);
        return true;
    }
    return false;
}

// Parks all five kinds, not just the open one, so no record of the last one is needed and tapping
// the same button again starts it over at page 1. Parking must come before opening, which sets
// places and scales anew.
void Phase1::openCategory(int category) {
    category_ = category;
    Destroy_Panel_Background();
    Destroy_Panel_Hand();
    Destroy_Panel_Nail();
    Destroy_Panel_Ring();
    Destroy_Panel_ReadyNail();
    panels_.placeFrame();
    static constexpr void (Phase1::*kOpen[kPanelKinds])() = {
        &Phase1::Set_Panel_Background, &Phase1::Set_Panel_Hand,      &Phase1::Set_Panel_Nail,
        &Phase1::Set_Panel_Ring,       &Phase1::Set_Panel_ReadyNail,
    };
    (this->*kOpen[slot(category)])();
}

// The resting scale is passed in, not read from the thumbnail: a second tap during the 0.4 s
// bounce would find it partly grown, and it would then settle at the wrong size.
void Phase1::bounce(petal::Sprite* thumb, petal::Vec2 peak, petal::Vec2 rest) {
    thumb->stopAllActions();
    thumb->runAction(
        petal::Sequence::create({petal::ScaleTo::createXY(kBounceSeconds, peak.x, peak.y),
                                 petal::ScaleTo::createXY(kBounceSeconds, rest.x, rest.y)}));
}

bool Phase1::touchBackgrounds(petal::Vec2 point) {
    const int k = panels_.hitThumbnail(PanelKind::Background, point);
    if (k == 0) {
        return false;
    }
    ZukSound::playEffect("Background.ogg");
    // Odd numbers, here thumbnails 1, 3 and 5, earn a spoken compliment.
    if (k % 2 == 1) {
        appreciation_sound();
    }
    replay(backgroundBurst_);
    const petal::Vec2 rest = panels_.shownScale(PanelKind::Background);
    bounce(panels_.thumbnail(PanelKind::Background, k), rest * 1.1f, rest);
    ZukImage::changeImage(background_, ZukNumberedFile(kBackground.file, k).c_str());
    chooseBackground(k);
    Phase2::preparePolishMaskAhead();  // for the new choice
    return true;
}

bool Phase1::touchHands(petal::Vec2 point) {
    const int k = panels_.hitThumbnail(PanelKind::Hand, point);
    if (k == 0) {
        return false;
    }
    ZukSound::playEffect("Hand colour.ogg");
    if (k % 2 == 1) {
        appreciation_sound();
    }
    replay(handBurst_);
    const petal::Vec2 rest = panels_.shownScale(PanelKind::Hand);
    bounce(panels_.thumbnail(PanelKind::Hand, k), rest * 1.1f, rest);
    ZukImage::changeImage(hand_, ZukNumberedFile(kHand.file, k).c_str());
    chooseHand(k);
    Phase2::preparePolishMaskAhead();  // for the new choice
    return true;
}

// A new shape replaces whatever the nails show: ready-made art and painted nails are hidden and
// all fingers show the plain shape.
bool Phase1::touchNailShapes(petal::Vec2 point) {
    const int k = panels_.hitThumbnail(PanelKind::Nail, point);
    if (k == 0) {
        return false;
    }
    ZukSound::playEffect("Nail .ogg");
    if (k == 1 || k == 5 || k == 9) {
        appreciation_sound();
    }
    readymade_->setVisible(false);
    replay(handBurst_);
    const petal::Vec2 rest = panels_.shownScale(PanelKind::Nail);
    // The resting scale holds the factor 0.7, so multiplying by 0.8 / 0.7 peaks at 0.8 of the
    // window factors, about 1.14 times the resting size.
    bounce(panels_.thumbnail(PanelKind::Nail, k), rest * (0.8f / 0.7f), rest);
    showPlainNails(k);
    hidePaintedNails();
    chooseNailShape(k);
    Phase2::preparePolishMaskAhead();  // for the new choice
    return true;
}

void Phase1::showPlainNails(int shape) {
    const std::string file = ZukNumberedFile(kChangedSmallNail, shape);
    for (petal::Sprite* nail : smallNails_) {
        nail->stopAllActions();
        nail->setVisible(true);
        ZukImage::changeImage(nail, file.c_str());
    }
}

void Phase1::hidePaintedNails() {
    for (petal::Sprite* nail : paintedNails_) {
        nail->setVisible(false);
    }
}

void Phase1::touchSmallNails(petal::Vec2 point) {
    for (int finger = 1; finger <= kFingers; ++finger) {
        // A hidden small nail is hit like a shown one: the painted nail or the art above it is
        // tapped through it.
        if (!smallNails_[slot(finger)]->boundingBox().containsPoint(point)) {
            continue;
        }
        ZukClick(kZukButtonClick);
        // Stored before the branch because both ways can lead to Phase2: at once, or through
        // resetYes, which is not told which finger was tapped.
        choosePaintFinger(finger);
        if (readymade_nail) {
            // Built the first time it is needed: its window-sized picture and its text would
            // otherwise slow every entry of the screen for a pop-up seldom opened.
            if (resetPopup_ == nullptr) {
                buildResetPopup();
            }
            // A closing started by resetNo may still be running, and the two scalings would fight
            // over the pop-up.
            resetPopup_->stopAllActions();
            resetPopup_->runAction(
                petal::Sequence::create({petal::ScaleTo::create(kPopupOpenSeconds, 1.1f),
                                         petal::ScaleTo::create(kPopupOpenSeconds, 1.0f)}));
        } else {
            petal::TextureCache::shared().removeAll();
            ZukNavigation::presentScreenNamed("Phase2");
        }
    }
}

// True when the touch ends here: the remove-rings thumbnail stops the ready-made list's test.
bool Phase1::touchRings(petal::Vec2 point) {
    const int j = panels_.hitThumbnail(PanelKind::Ring, point);
    if (j == 0) {
        return false;
    }
    ZukSound::playEffect(kButtonSound);
    if (j == kRemoveRingsThumbnail) {
        for (petal::Sprite* ring : fingerRings_) {
            ring->stopAllActions();
            ring->setVisible(false);
        }
        removeAllRings();
        return true;
    }
    // The first thumbnail of each page of five, 1, 6, 11 and so on to 36, earns a compliment.
    if ((j - 1) % 5 == 0) {
        appreciation_sound();
    }
    ringDragging_ = 1;
    petal::Sprite* thumb = panels_.thumbnail(PanelKind::Ring, j);
    // Lifts the thumbnail above the hand and the panel while it follows the touch; dropRing puts
    // it back to the thumbnails' z.
    reorderChild(thumb, kDraggedRingZ);
    // Kept counting from 0, so later uses add 1: thumbnail 7 is stored as 6.
    draggedRing_ = j - 1;
    for (petal::Sprite* target : ringTargets_) {
        target->stopAllActions();
        target->setVisible(true);
        ZukPulse(target, 0.4f * window().s, 0.5f * window().s, kPulseSeconds);
    }
    thumb->stopAllActions();
    thumb->setPosition(point);
    // False although a ring was hit, so touchReadyNails still runs; its thumbnails are parked
    // while the rings are open and it finds nothing.
    return false;
}

bool Phase1::touchReadyNails(petal::Vec2 point) {
    const int m = panels_.hitThumbnail(PanelKind::ReadyNail, point);
    if (m == 0) {
        return false;
    }
    ZukSound::playEffect("Texture.ogg");
    if (m == 1 || m == 6 || m == 11 || m == 16) {
        appreciation_sound();
    }
    // One picture takes the place of all the nails, so both the plain and the painted ones give
    // way to it. The hidden small nails still mark where a finger can be tapped.
    for (petal::Sprite* nail : smallNails_) {
        nail->setVisible(false);
    }
    const petal::Vec2 rest = panels_.shownScale(PanelKind::ReadyNail);
    bounce(panels_.thumbnail(PanelKind::ReadyNail, m), rest * 1.1f, rest);
    replay(handBurst_);
    readymade_->setVisible(true);
    ZukImage::changeImage(readymade_, ZukNumberedFile(kReadymadePicture, m).c_str());
    hidePaintedNails();
    chooseReadymadeArt();
    return true;
}

void Phase1::touchesMoved(const petal::TouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    location_ = touches.front()->location();
    // Without a drag a move changes nothing but location_. The top buttons parked here come back
    // when the touch ends or is cancelled.
    if (isDraggingRing()) {
        parkTopButtons();
        panels_.thumbnail(PanelKind::Ring, draggedRing_ + 1)->setPosition(location_);
    }
}

void Phase1::touchesEnded(const petal::TouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    location_ = touches.front()->location();
    putTopButtonsBack();
    if (isDraggingRing()) {
        dropRing(location_, true);
    }
}

// A lost touch (the app left the screen mid-drag) lands nowhere: the ring goes home.
void Phase1::touchesCancelled(const petal::TouchSet& touches) {
    putTopButtonsBack();
    if (isDraggingRing()) {
        // A cancelled touch may come with no position, and then the last known one is used;
        // mayLand is false, so no finger is chosen either way.
        dropRing(touches.empty() ? location_ : touches.front()->location(), false);
    }
}

// Ends a drag in either outcome. The thumbnail goes home and the targets are hidden whether or not
// it landed; only a landing shows the ring on a finger. Thumbnail 7 dropped on finger 3 puts
// use_ring-7.png there and reports ring 7, finger 3.
void Phase1::dropRing(petal::Vec2 point, bool mayLand) {
    petal::Sprite* thumb = panels_.thumbnail(PanelKind::Ring, draggedRing_ + 1);
    thumb->setPosition(point);
    int finger = 0;
    // The first target holding the point wins and ends the loop. With mayLand false the body never
    // runs and finger stays 0, which isFingerNumber rejects.
    for (int f = 1; mayLand && f <= kFingers && finger == 0; ++f) {
        if (ringTargets_[slot(f)]->boundingBox().containsPoint(point)) {
            finger = f;
        }
    }
    ringDragging_ = 0;
    if (isFingerNumber(finger)) {
        // The one burst is shared by all fingers: stopped, moved to this finger's spot, then
        // restarted there.
        ringBurst_->stop();
        ringBurst_->setPosition(kFingerPlaces[slot(finger)].ringBurst);
        ringBurst_->reset();
        ZukSound::playEffect("Ring.ogg");
    }
    thumb->stopAllActions();
    reorderChild(thumb, OptionPanels::kThumbnailZ);
    // ringHome holds the place stored when the rings opened; the thumbnail's own position is the
    // drop point by now.
    thumb->setPosition(panels_.ringHome(draggedRing_ + 1));
    if (isFingerNumber(finger)) {
        const int ring = draggedRing_ + 1;
        petal::Sprite* worn = fingerRings_[slot(finger)];
        worn->stopAllActions();
        worn->setVisible(true);
        ZukImage::changeImage(worn, ZukNumberedFile(kRingPicture, ring).c_str());
        putRingOnFinger(ring, finger);
    }
    for (petal::Sprite* target : ringTargets_) {
        target->stopAllActions();
        target->setVisible(false);
    }
}

void Phase1::parkTopButtons() {
    home_.menu->setPosition(kDesignButtonParked);
    next_.menu->setPosition(kDesignButtonParked);
}

void Phase1::putTopButtonsBack() {
    home_.menu->setPosition(kDesignHomeButton.position);
    next_.menu->setPosition(kPhase1ForwardArrow.position);
}

void Phase1::appreciation_sound() {
    // The remainder picks one of the five entries of kCompliments, so the two numbers must change
    // together.
    ZukSound::playEffect(kCompliments[petal::RandomSource::shared().nextRand() % 5]);
}

// ---- Buttons -----------------------------------------------------------------------------------

void Phase1::method_one(petal::Ref* sender) {
    leaveDesignScreenForHome(this, sender);
}

bool Phase1::isResetPopupOpen() const {
    // Exactly 1 is the settled open scale. At any other scale, while growing, at the 1.1 peak or
    // shrinking, the pop-up counts as closed, as it does before it is first built.
    return resetPopup_ != nullptr && resetPopup_->scaleX() == 1.0f;
}

// The screen's own timers may change any of its children: while one runs, all is drawn directly.
void Phase1::visit(petal::Renderer& renderer, const petal::Affine& parentToWorld) {
    // Stays null when the pop-up is not fully open, when a timer of this screen runs or when no
    // child qualifies; each of these cases leads to direct drawing, after still_ is released.
    // Otherwise still_ draws the screen, with last as its limit.
    const petal::Node* last = nullptr;
    if (isResetPopupOpen() && !petal::Scheduler::shared().isTargetTicking(this)) {
        last = petal::StillPicture::lastStillChild(*this);
    }
    if (last == nullptr) {
        still_.release();
        ZukLayer::visit(renderer, parentToWorld);
        return;
    }
    still_.visit(renderer, *this, parentToWorld, last);
}

void Phase1::method_two(petal::Ref* sender) {
    // While the reset question stands open the forward arrow does nothing.
    if (isResetPopupOpen()) {
        return;
    }
    // setPhotographHidden does not cover the home and forward buttons; they are moved away before
    // the picture is taken.
    parkTopButtons();
    ZukClick({.disablesButton = true}, sender);
    // No further touch or back key should act between here and the screen change, which comes a
    // frame later.
    setTouchEnabled(false);
    setKeypadEnabled(false);
    petal::TextureCache::shared().removeAll();

    setPhotographHidden(true);
    // A picture that cannot be taken (a full disk) must not leave an earlier session's portrait
    // to be shown as this hand: the old file goes (logged), and the portrait shows its default.
    if (parent() != nullptr) {
        replacePhotographOfScene(parent(), demoClass::kSharedPictureName, petal::PngFormat::Rgb);
    }
    setPhotographHidden(false);
    ZukNavigation::presentScreenNamedNextFrame("Design_Portrait");
}

// The bar, the panel, the arrows, every thumbnail and the hint never show in the photograph;
// afterwards the bar and the hint come back (the panel stays hidden: the screen is left).
void Phase1::setPhotographHidden(bool hidden) {
    hint_->setVisible(!hidden);
    bottomPanel_->setVisible(!hidden);
    for (petal::Sprite* button : bottomButtons_) {
        button->setVisible(!hidden);
    }
    if (hidden) {
        panels_.setAllVisible(false);
    }
}

void Phase1::fetch_Reset_Tag(petal::Ref* sender) {
    static constexpr ZukTagAction<Phase1> kActions[] = {
        {kResetYesTag, kResetYesTag, &Phase1::resetYes},
        {kResetNoTag, kResetNoTag, &Phase1::resetNo},
    };
    ZukDispatchByTag(this, sender, kActions);
}

// Closes at once, without the shrinking that resetNo uses, since the screen is left right away.
// The finger to paint was already stored by touchSmallNails before the pop-up opened.
void Phase1::resetYes(int /*tag*/) {
    ZukClick(kZukButtonClick);
    resetPopup_->stopAllActions();
    resetPopup_->setScale(0.0f);
    // touchReadyNails hid the plain nails when the art was chosen; they come back in the selected
    // shape before the art is given up.
    if (readymade_nail) {
        showPlainNails(Selected_Nail_Shape);
        readymade_->setVisible(false);
        dropReadymadeArt();
    }
    ZukNavigation::presentScreenNamed("Phase2");
}

// Answering No keeps the ready-made art; only the pop-up shrinks away.
void Phase1::resetNo(int /*tag*/) {
    ZukClick(kZukButtonClick);
    resetPopup_->stopAllActions();
    resetPopup_->runAction(petal::ScaleTo::create(kPopupCloseSeconds, 0.0f));
}

void Phase1::fun_Scroll_Panel_UPAction(petal::Ref* /*sender*/) {
    // Same order as PanelKind and as kOpen in openCategory; a new kind needs an entry in each of
    // these tables and in kPageDown.
    static constexpr void (Phase1::*kPageUp[kPanelKinds])() = {
        &Phase1::Move_UP_Panel_Background, &Phase1::Move_UP_Panel_Hand,
        &Phase1::Move_UP_Panel_Nail,       &Phase1::Move_UP_Panel_Ring,
        &Phase1::Move_UP_Panel_ReadyNail,
    };
    ZukSound::playEffect(kButtonSound);
    // The arrows are parked until a category is opened; a category_ outside the table turns no
    // page, though the sound has played.
    if (category_ >= 1 && category_ <= kPanelKinds) {
        (this->*kPageUp[slot(category_)])();
    }
}

void Phase1::fun_Scroll_Panel_DOWNAction(petal::Ref* /*sender*/) {
    static constexpr void (Phase1::*kPageDown[kPanelKinds])() = {
        &Phase1::Move_DOWN_Panel_Background, &Phase1::Move_DOWN_Panel_Hand,
        &Phase1::Move_DOWN_Panel_Nail,       &Phase1::Move_DOWN_Panel_Ring,
        &Phase1::Move_DOWN_Panel_ReadyNail,
    };
    ZukSound::playEffect(kButtonSound);
    if (category_ >= 1 && category_ <= kPanelKinds) {
        (this->*kPageDown[slot(category_)])();
    }
}

void Phase1::keyBackClicked() {
    designScreenBackKey(this, miniGame2);
}

// ---- The option panels -------------------------------------------------------------------------

void Phase1::Create_Panel_Background() {
    // panels_ must be attached by now. The five creations differ only in kind and do not depend on
    // one another's order.
    panels_.create(PanelKind::Background);
}
void Phase1::Create_Panel_Hand() {
    panels_.create(PanelKind::Hand);
}
void Phase1::Create_Panel_Nail() {
    panels_.create(PanelKind::Nail);
}
void Phase1::Create_Panel_Ring() {
    panels_.create(PanelKind::Ring);
}
void Phase1::Create_Panel_ReadyNail() {
    panels_.create(PanelKind::ReadyNail);
}
// Reached through the kOpen table after all five kinds are parked and the frame is placed; open
// itself does neither.
void Phase1::Set_Panel_Background() {
    panels_.open(PanelKind::Background);
}
void Phase1::Set_Panel_Hand() {
    panels_.open(PanelKind::Hand);
}
void Phase1::Set_Panel_Nail() {
    panels_.open(PanelKind::Nail);
}
void Phase1::Set_Panel_Ring() {
    panels_.open(PanelKind::Ring);
}
void Phase1::Set_Panel_ReadyNail() {
    panels_.open(PanelKind::ReadyNail);
}
void Phase1::Move_UP_Panel_Background() {
    panels_.pageUp(PanelKind::Background);
}
void Phase1::Move_UP_Panel_Hand() {
    panels_.pageUp(PanelKind::Hand);
}
void Phase1::Move_UP_Panel_Nail() {
    panels_.pageUp(PanelKind::Nail);
}
void Phase1::Move_UP_Panel_Ring() {
    panels_.pageUp(PanelKind::Ring);
}
void Phase1::Move_UP_Panel_ReadyNail() {
    panels_.pageUp(PanelKind::ReadyNail);
}
// Down goes back towards page 1, where the arrow is dimmed and takes no press.
void Phase1::Move_DOWN_Panel_Background() {
    panels_.pageDown(PanelKind::Background);
}
void Phase1::Move_DOWN_Panel_Hand() {
    panels_.pageDown(PanelKind::Hand);
}
void Phase1::Move_DOWN_Panel_Nail() {
    panels_.pageDown(PanelKind::Nail);
}
void Phase1::Move_DOWN_Panel_Ring() {
    panels_.pageDown(PanelKind::Ring);
}
void Phase1::Move_DOWN_Panel_ReadyNail() {
    panels_.pageDown(PanelKind::ReadyNail);
}
// Parks the sprites and does not delete them, so opening the kind again shows the same ones
// without loading pictures.
void Phase1::Destroy_Panel_Background() {
    panels_.park(PanelKind::Background);
}
void Phase1::Destroy_Panel_Hand() {
    panels_.park(PanelKind::Hand);
}
void Phase1::Destroy_Panel_Nail() {
    panels_.park(PanelKind::Nail);
}
void Phase1::Destroy_Panel_Ring() {
    panels_.park(PanelKind::Ring);
}
void Phase1::Destroy_Panel_ReadyNail() {
    panels_.park(PanelKind::ReadyNail);
}

// ---- For tests ---------------------------------------------------------------------------------

petal::Sprite* Phase1::smallNail(int finger) const {
    // Numbers outside 1 to 5 give null instead of reading outside the array; the same holds for
    // the getters below.
    return isFingerNumber(finger) ? smallNails_[slot(finger)] : nullptr;
}
petal::Sprite* Phase1::paintedNail(int finger) const {
    return isFingerNumber(finger) ? paintedNails_[slot(finger)] : nullptr;
}
petal::Sprite* Phase1::fingerRing(int finger) const {
    return isFingerNumber(finger) ? fingerRings_[slot(finger)] : nullptr;
}
petal::Sprite* Phase1::ringTarget(int finger) const {
    return isFingerNumber(finger) ? ringTargets_[slot(finger)] : nullptr;
}
petal::Sprite* Phase1::bottomButton(int category) const {
    return isFingerNumber(category) ? bottomButtons_[slot(category)] : nullptr;
}
