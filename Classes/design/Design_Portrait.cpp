/*
 * Lets the player draw, erase and put stickers on a photograph, then saves the scene as the
 * picture for the game complete screen. Two sliding panels and the bottom bar only set the state
 * (pen, colour, eraser, sticker mode); currentTool() turns that state into the tool that the touch
 * handlers use. Tools draw into two canvases through the shared kit_, and before each stamp the
 * recorders are told which area it will reach. When the touch ends, the recorded patches become
 * one undo step. The canvases, stamps and panels must therefore exist before any handler runs.
 */
#include "design/Design_Portrait.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "design/DesignControls.h"
#include "helpers/ScreenPhotograph.h"
#include "helpers/ZukAhead.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukMultiLanguageString.h"
#include "helpers/ZukNavigation.h"
#include "helpers/ZukPulse.h"
#include "helpers/ZukSound.h"
#include "helpers/ZukTagDispatch.h"
#include "host/demoClass.h"
#include "petal/action_ease.h"
#include "petal/actions_compound.h"
#include "petal/actions_instant.h"
#include "petal/actions_interval.h"
#include "petal/blend_func.h"
#include "petal/label_ttf.h"
#include "petal/log.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/sprite.h"
#include "petal/texture_cache.h"
#include "petal/touch.h"
#include "state/SharedState.h"

namespace {

constexpr const char* kTag = "Design_Portrait";

// ---- Layout, in build order --------------------------------------------------------------------

// The photograph 50 units below the centre, unscaled; "Default.png" stretched at the centre. Both
// then stretched upright by 1.13.
constexpr petal::Vec2 kPhotographLowered{0.0f, -50.0f};
constexpr ZukSpriteSpec kDefaultPhotograph{"Default.png", {384.0f, 512.0f}, ZukStretch(), 0};
// Replaces the photograph's upright scale instead of multiplying it, whichever of the two pictures
// is shown.
constexpr float kPhotographStretchY = 1.13f;

constexpr ZukButtonSpec kBottomItems[3] = {
    {"Paint.png", nullptr, {}, ZukUniform(), 0, Design_Portrait::kPaintTag},
    {"Sticker.png", nullptr, {}, ZukUniform(), 0, Design_Portrait::kStickerTag},
    {"Eraser.png", nullptr, {}, ZukUniform(), 0, Design_Portrait::kEraserTag},
};
constexpr petal::Vec2 kBottomMenuAt{384.0f, 150.0f};
constexpr float kBottomPaddingX = 50.0f;  // times sx
constexpr int kBottomMenuZ = 4;

// The stamps lie under the photograph, parked outside the window; they are only ever drawn into
// the canvases.
constexpr petal::Vec2 kStampParked{5454.0f, 456645.0f};
constexpr petal::Vec2 kStampParkedAfterTouch{54544.0f, 456645.0f};
constexpr int kStampZ = -1;
constexpr const char* kHaloPicture = "particleTexture.png";
// With s at 1 and the brush at its starting scale of 0.45, the halo is drawn at 0.85 once the
// finger has moved.
constexpr float kHaloGrowth = 0.4f;  // over the brush, times s (at set-up, added to sx and sy)
constexpr uint8_t kHaloOpacity = 50;
constexpr const char* kBrushPicture = "Pencil_Brush.png";
constexpr petal::BlendFunc kEraserBlend{petal::kBlendZero, petal::kBlendOneMinusSrcAlpha};

constexpr int kPanelZ = 5;
constexpr ZukSpriteSpec kPanelBackground{"Portrait_background.png", {384.0f, 512.0f}, ZukStretch()};
constexpr ZukButtonSpec kPaintClose{"btn_close.png", nullptr, {690.0f, 825.0f}, ZukUniform()};
constexpr ZukSpriteSpec kSliderTrack{"opacity-panel.png", {381.0f, 199.0f}, ZukStretch()};
constexpr ZukSpriteSpec kSliderKnob{"opacity_button.png", {533.0f, 207.0f}, ZukUniform()};
constexpr float kKnobStartX = 366.0f;
constexpr float kKnobMinX = 211.0f;  // times sx, both ends left out
constexpr float kKnobMaxX = 540.0f;
// The scale grows in proportion to the knob's x. With sx and s at 1, x = 270 gives 2/3 * 270 / 540
// = 0.33, and the starting x of 366 gives 0.452, which the start scale below rounds to 0.45.
constexpr float kBrushScaleAtMax = 2.0f / 3.0f;  // times s, with the knob at kKnobMaxX
constexpr float kBrushStartScale = 0.45f;        // times s

constexpr const char* kPenButtons[Design_Portrait::kPens] = {
    "Main_Button_pencil1.png", "Main_Button_highlighter2.png", "Main_Button_CHalk3.png",
    "Main_Button_two_colour_pen4.png", "Main_Button_RainbowPen5.png"};
constexpr petal::Vec2 kPenMenuAt{375.0f, 840.0f};
constexpr float kPenPaddingX = 10.0f;  // times sx

// Each colour pen's 24 items ("%d" the colour 1..24) and the tag of colour 1 less one.
struct ColourItems {
    const char* picture;
    // An item's tag is this base plus its colour, so colour 5 of the chalk has tag 3005 and the
    // handler gets the colour back by subtracting.
    int tagBase;
    void (Design_Portrait::*action)(petal::Ref*);
};
// The row order matters: the four colour handlers take their tag base from rows 0 to 3, and
// Create_PaintView stores the items and menus under the same row numbers.
constexpr ColourItems kColourItems[Design_Portrait::kColourPens] = {
    {"Pencil_Color_%d.png", 1000, &Design_Portrait::Pencil_Color_Menu_Method},
    {"Highlighter_Color_%d.png", 2000, &Design_Portrait::Highlighter_Color_Menu_Method},
    {"Chalk_Color_%d.png", 3000, &Design_Portrait::Chalk_Color_Menu_Method},
    {"TwoColor_Color_%d.png", 4000, &Design_Portrait::TwoColor_Color_Menu_Method},
};
constexpr ZukButtonSpec kRainbowItem{
    "RainbowPen_pen.png", nullptr, {384.0f, 512.0f},
    ZukStretch(),         0,       Design_Portrait::kRainbowItemTag};

// The colour items and the sticker thumbnails share one grid: six columns, four rows.
constexpr int kGridColumns = 6;
constexpr petal::Vec2 kGridFirst{160.0f, 671.0f};
constexpr petal::Vec2 kGridStep{90.0f, -110.0f};

// Colours are counted from 1, so colour n is entry n - 1; the starting colour 2 is white.
constexpr petal::Color3B kColourTable[Design_Portrait::kColours] = {
    {0, 0, 0},     {255, 255, 255}, {132, 130, 132}, {206, 0, 0},   {123, 0, 0},   {255, 101, 165},
    {0, 121, 255}, {0, 19, 255},    {81, 0, 255},    {148, 0, 255}, {255, 0, 255}, {255, 121, 255},
    {0, 199, 255}, {139, 239, 255}, {99, 255, 188},  {0, 255, 41},  {24, 190, 8},  {0, 108, 24},
    {255, 0, 0},   {255, 121, 0},   {255, 182, 0},   {255, 223, 0}, {255, 255, 0}, {231, 255, 0}};
constexpr int kStartColour = 2;

// The sticker panel.
constexpr ZukSpriteSpec kStickerTitle{nullptr, {375.0f, 840.0f}, ZukStretch()};
constexpr const char* kStickerTitleKey = "Choose Your Stickers";
constexpr const char* kStickerTitleFont = "Carter One";
constexpr float kStickerTitleSize = 30.0f;
constexpr float kStickerTitleSizeJapanese = 25.0f;
constexpr int kJapanese = 6;
constexpr petal::Color3B kStickerTitleColor{110, 40, 90};  // dark on the panel's pale card
constexpr ZukButtonSpec kStickerClose{"btn_close.png", nullptr, {690.0f, 825.0f}, ZukStretch()};
constexpr const char* kStickerThumb = "Stickers_Thumbs (%d).png";

// ---- Timings -----------------------------------------------------------------------------------

constexpr float kPanelSeconds = 1.0f;
constexpr float kOpenElasticPeriod = 0.5f;
constexpr float kCloseElasticPeriod = 0.8f;
constexpr float kBounceSeconds = 0.15f;  // each way
constexpr float kBouncePeak = 0.95f;     // times s
constexpr float kColourBouncePeak = 0.9f;
constexpr float kPenPulseSeconds = 0.1f;  // each way, to kBouncePeak
constexpr float kSpinSeconds = 0.4f;
constexpr float kSpinDegrees = 360.0f;
constexpr int kSpinTag = 1;

constexpr ZukClickSpec kPlainClick{.stopsEffectsFirst = false};

// ---- Helpers -----------------------------------------------------------------------------------

// Scale to `peak` and back to `rest`, each in `seconds`.
petal::FiniteTimeAction* bounce(float seconds, float peak, float rest) {
    return petal::Sequence::create(
        {petal::ScaleTo::create(seconds, peak), petal::ScaleTo::create(seconds, rest)});
}

// Takes n from 1 and fills the grid row by row, downwards. For n = 8 the column is 1 and the row
// is 1, which gives (250, 561); n = 24 is the last place, at (610, 341).
petal::Vec2 gridPosition(int n) {
    const int column = (n - 1) % kGridColumns;
    const int row = (n - 1) / kGridColumns;
    return {kGridFirst.x + kGridStep.x * static_cast<float>(column),
            kGridFirst.y + kGridStep.y * static_cast<float>(row)};
}

// Visibility and enabling are changed together, so a menu is never left hidden but enabled, or
// shown but dead.
void showMenu(petal::Menu* menu, bool shown) {
    menu->setVisible(shown);
    menu->setEnabled(shown);
}

// A null sender or one that is not a node yields the invalid tag, so handlers check the range of
// the result before using it as an index.
int tagOf(petal::Ref* sender) {
    const auto* node = dynamic_cast<petal::Node*>(sender);
    return node != nullptr ? node->tag() : petal::Node::kTagInvalid;
}

}  // namespace

// ---- Building ----------------------------------------------------------------------------------

void Design_Portrait::prepareAhead() {
    // Names what init() is about to use, so a picture added to the screen belongs here as well.
    ZukPicturesAhead({kBottomItems[0].normal, kBottomItems[1].normal, kBottomItems[2].normal,
                      kHaloPicture, kBrushPicture, kPanelBackground.file, kPaintClose.normal,
                      kSliderTrack.file, kSliderKnob.file, kRainbowItem.normal,
                      kPortraitForwardArrow.normal, kDesignUndoButton.normal});
    for (const char* pen : kPenButtons) {
        ZukPictureAhead(pen);
    }
    // Four pens with 24 colours each: 96 pictures.
    for (const ColourItems& kind : kColourItems) {
        for (int colour = 1; colour <= kColours; ++colour) {
            ZukPictureAhead(ZukNumberedFile(kind.picture, colour));
        }
    }
    for (int n = 1; n <= StickerStamp::kStickers; ++n) {
        ZukPictureAhead(ZukNumberedFile(kStickerThumb, n));
    }
    // The text, font and size repeat the choice made in Create_StickerView; change the two
    // together, or the label prepared here is not the one the panel asks for.
    ZukLabelAhead(ZukMultiLanguageString(kStickerTitleKey), kStickerTitleFont,
                  LanguageID == kJapanese ? kStickerTitleSizeJapanese : kStickerTitleSize);
    ZukRenderTexturesAhead(3);  // the photograph of the screen left, the two canvases
}

bool Design_Portrait::init() {
    if (!beginScreen({.keypad = true, .touches = true})) {
        return false;
    }
    demoClass::ShowFullScreenAd();
    demoClass::ZukPromotion_HideMoreButton();
    // The order of these calls is also the order in which children are added to the screen. The
    // panels come last because their pulses and menus need the window only, while the lines after
    // them need the panels' items.
    buildPhotograph();
    buildBottomMenu();
    buildCanvasesAndStamps();
    buildPanels();
    // Needs the colour items made by buildPanels, and marks the starting colour under all four
    // colour pens.
    Button_Animation(kStartColour);
    // Moves the knob from its place in the layout to the spot that matches the brush's starting
    // scale. The two are set side by side because the slider otherwise keeps them in step only
    // while it is dragged.
    knob_->setPosition({kKnobStartX, knob_->position().y});
    brush_->setScale(kBrushStartScale * window().s);
    sendScreenName("Design_Portrait");
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    demoClass::ZukPromotion_HideMoreButton();
    const ZukPlacedButton forward =
        placeButton(kPortraitForwardArrow, &Design_Portrait::method_one);
    forwardItem_ = forward.item;
    forwardMenu_ = forward.menu;
    // The recorders are bound only now because the canvases have to exist first. Without a
    // renderer the canvases are null, and so are the pointers given here.
    underRecorder_ = CanvasRecorder(underCanvas_.get());
    mainRecorder_ = CanvasRecorder(mainCanvas_.get());
    undoButton_ = placeButton(kDesignUndoButton, &Design_Portrait::undoAction);
    showUndoable(undoButton_.item, false);
    return true;
}

// A photograph that is missing or does not decode shows "Default.png" (loadPhotograph logs the
// damaged one), never the engine's stand-in picture.
void Design_Portrait::buildPhotograph() {
    photograph_ = loadPhotograph(demoClass::kSharedPictureName);
    if (photograph_ != nullptr) {
        const petal::Size size = window().size;
        const ZukSpriteSpec layout{
            nullptr, petal::Vec2{size.width / 2.0f, size.height / 2.0f} + kPhotographLowered};
        ZukPlaceNode(this, photograph_, layout, window());
    } else {
        photograph_ = placeSprite(kDefaultPhotograph);
    }
    photograph_->setScaleY(kPhotographStretchY * window().sy);
}

void Design_Portrait::buildBottomMenu() {
    std::vector<petal::MenuItem*> items;
    for (const ZukButtonSpec& layout : kBottomItems) {
        // The items carry no position of their own; the menu spreads them in a row below.
        items.push_back(makeButton(layout, &Design_Portrait::ParentViewMenu_Method));
    }
    bottomMenu_ = petal::Menu::createWithItems(items);
    bottomMenu_->alignItemsHorizontally(kBottomPaddingX * window().sx);
    bottomMenu_->setPosition(kBottomMenuAt);
    // The middle button reaches up into the lower half of the size knob, which lies over it
    // while the paint panel is open: the knob is the panel's, so the bar leaves it its touches.
    bottomMenu_->setPassTest(
        [this](petal::Vec2 world) { return isOnOpenKnob(convertToNodeSpace(world)); });
    addChild(bottomMenu_, kBottomMenuZ);
}

// Makes a canvas the size of the window, centred on it, and adds it to the screen. It returns null
// when no render texture can be made; the screen is still built then, so users of the canvas
// pointers must allow for null.
petal::RenderTexture* Design_Portrait::placeCanvas() {
    const petal::Size size = window().size;
    petal::RenderTexture* canvas =
        petal::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (canvas == nullptr) {
        petal::logWarning(kTag, "no canvas (no renderer): strokes are not drawn");
        return nullptr;
    }
    canvas->setPosition({size.width / 2.0f, size.height / 2.0f});
    addChild(canvas, 0);
    return canvas;
}

// Stamps start white, outside the window and below the photograph. The tools move and dress them
// through kit_ before drawing them into a canvas.
petal::Sprite* Design_Portrait::placeStamp(const char* picture) {
    petal::Sprite* stamp = placeSprite({picture, kStampParked, ZukStretch(), kStampZ});
    stamp->setColor({255, 255, 255});
    return stamp;
}

void Design_Portrait::buildCanvasesAndStamps() {
    const ZukWindow& w = window();
    // Both canvases are added at z-order 0, so only the order of adding tells them apart: the
    // under canvas goes first.
    underCanvas_.reset(placeCanvas());
    halo_ = placeStamp(kHaloPicture);
    // Here the growth is added to each axis on its own; the first touchesMoved replaces both
    // scales with one value taken from the brush.
    halo_->setScaleX(w.sx + kHaloGrowth);
    halo_->setScaleY(w.sy + kHaloGrowth);
    halo_->setOpacity(kHaloOpacity);
    mainCanvas_.reset(placeCanvas());
    brush_ = placeStamp(kBrushPicture);
    eraserStamp_ = placeStamp(kBrushPicture);
    eraserStamp_->setBlendFunc(kEraserBlend);
    // The kit only borrows these pointers: underCanvas_ and mainCanvas_ hold the canvases, and the
    // stamps are children of the screen. It has to be filled last, and again if one of them is
    // ever replaced.
    kit_ = {underCanvas_.get(), mainCanvas_.get(), brush_, halo_, eraserStamp_, this, w.s};
}

void Design_Portrait::buildPanels() {
    paintPanel_ = petal::Layer::create();
    // Each panel is added to the screen before it is filled, and its Create method leaves it
    // closed and hidden.
    addChild(paintPanel_, kPanelZ);
    Create_PaintView();
    stickerPanel_ = petal::Layer::create();
    addChild(stickerPanel_, kPanelZ);
    Create_StickerView();
}

// Fills the paint panel: background, close button, size slider, the row of pens, then one colour
// menu per pen in the same place. Only one of those menus is to be shown at a time; the pencil's
// is the first.
void Design_Portrait::Create_PaintView() {
    const ZukWindow& w = window();
    ZukPlaceSprite(paintPanel_, kPanelBackground, w);
    ZukPlaceButton(paintPanel_, kPaintClose,
                   petal::menuHandler(this, &Design_Portrait::Paint_Close_Method), w);
    ZukPlaceSprite(paintPanel_, kSliderTrack, w);
    knob_ = ZukPlaceSprite(paintPanel_, kSliderKnob, w);

    std::vector<petal::MenuItem*> pens;
    for (int i = 0; i < kPens; ++i) {
        // Pen tags run on from kFirstPenTag in the order of the Pen values, because
        // Main_Button_Method turns the tag straight back into a Pen.
        const ZukButtonSpec layout{kPenButtons[i], nullptr, {}, ZukStretch(), 0, kFirstPenTag + i};
        penButtons_[static_cast<size_t>(i)] =
            makeButton(layout, &Design_Portrait::Main_Button_Method);
        pens.push_back(penButtons_[static_cast<size_t>(i)]);
    }
    petal::Menu* penMenu = petal::Menu::createWithItems(pens);
    penMenu->alignItemsHorizontally(kPenPaddingX * w.sx);
    penMenu->setPosition(kPenMenuAt);
    paintPanel_->addChild(penMenu);

    for (size_t pen = 0; pen < kColourPens; ++pen) {
        const ColourItems& kind = kColourItems[pen];
        std::vector<petal::MenuItem*> items;
        for (int colour = 1; colour <= kColours; ++colour) {
            // The layout keeps only the character pointer, so this string must stay alive until
            // makeButton has returned.
            const std::string picture = ZukNumberedFile(kind.picture, colour);
            const ZukButtonSpec layout{picture.c_str(), nullptr, {},
                                       ZukStretch(),    0,       kind.tagBase + colour};
            petal::MenuItem* item = makeButton(layout, kind.action);
            item->setPosition(gridPosition(colour));
            colourItems_[pen][static_cast<size_t>(colour - 1)] = item;
            items.push_back(item);
        }
        colourMenus_[pen] = petal::Menu::createWithItems(items);
        // With the menu at the origin, the grid positions of its items count directly as panel
        // positions.
        colourMenus_[pen]->setPosition({});
        showMenu(colourMenus_[pen], false);
        paintPanel_->addChild(colourMenus_[pen]);
    }
    rainbowMenu_ =
        ZukPlaceButton(paintPanel_, kRainbowItem,
                       petal::menuHandler(this, &Design_Portrait::Rainbow_Color_Menu_Method), w)
            .menu;
    rainbowMenu_->setPosition({w.size.width / 2.0f, w.size.height / 2.0f});
    showMenu(rainbowMenu_, false);

    // Brings the pens and menus to a known state, nothing pulsing and nothing shown, before the
    // pencil is picked out.
    PaintView_HideAll();
    ZukPulse(penButton(Pen::Pencil), w.s, kBouncePeak * w.s, kPenPulseSeconds);
    showMenu(colourMenu(Pen::Pencil), true);

    // A closed panel is parked exactly one window height up. isPanelClosed compares with this very
    // value, so the starting position and the end of closePanel's move must stay equal to it.
    paintPanel_->setPosition({0.0f, w.size.height});
    paintPanel_->setVisible(false);
    paintPanel_->setTouchEnabled(false);
}

// Built like the paint panel but with a single menu, so there is nothing to switch: a tap on a
// thumbnail both chooses the sticker and closes the panel.
void Design_Portrait::Create_StickerView() {
    const ZukWindow& w = window();
    ZukPlaceSprite(stickerPanel_, kPanelBackground, w);
    const float titleSize = LanguageID == kJapanese ? kStickerTitleSizeJapanese : kStickerTitleSize;
    stickerTitle_ = petal::LabelTTF::create(ZukMultiLanguageString(kStickerTitleKey),
                                            kStickerTitleFont, titleSize);
    stickerTitle_->setColor(kStickerTitleColor);
    ZukPlaceNode(stickerPanel_, stickerTitle_, kStickerTitle, w);
    ZukPlaceButton(stickerPanel_, kStickerClose,
                   petal::menuHandler(this, &Design_Portrait::Sticker_Close_Method), w);

    std::vector<petal::MenuItem*> thumbs;
    for (int n = 1; n <= StickerStamp::kStickers; ++n) {
        const std::string picture = ZukNumberedFile(kStickerThumb, n);
        // Sticker n gets tag kFirstStickerTag + n with n from 1, so the first tag in use is one
        // above the constant, unlike the pen tags, which start at theirs.
        const ZukButtonSpec layout{picture.c_str(), nullptr, {},
                                   ZukStretch(),    0,       kFirstStickerTag + n};
        petal::MenuItem* item = makeButton(layout, &Design_Portrait::Sticker_Method);
        item->setPosition(gridPosition(n));
        stickerItems_[static_cast<size_t>(n - 1)] = item;
        thumbs.push_back(item);
    }
    petal::Menu* thumbMenu = petal::Menu::createWithItems(thumbs);
    thumbMenu->setPosition({});
    stickerPanel_->addChild(thumbMenu);
    ZukPulse(stickerItem(1), w.s, kBouncePeak * w.s, kBounceSeconds);

    stickerPanel_->setPosition({0.0f, w.size.height});
    stickerPanel_->setVisible(false);
    stickerPanel_->setTouchEnabled(false);
}

// Stops the pens' pulses and puts their scale back, since a stopped pulse may leave a button at a
// size in between. Afterwards no colour menu is shown; the caller has to show the one it wants.
void Design_Portrait::PaintView_HideAll() {
    for (petal::MenuItem* button : penButtons_) {
        button->stopAllActions();
        button->setScale(window().s);
    }
    for (petal::Menu* menu : colourMenus_) {
        showMenu(menu, false);
    }
    showMenu(rainbowMenu_, false);
}

// An item still spinning in (its pen was just chosen for the first time) finishes its spin; the
// chosen colour's pulse then starts when the spin ends.
void Design_Portrait::Button_Animation(int colour) {
    // Expects a colour from 1 to kColours, as it is used as an index without a check. The same
    // colour is marked in all four colour menus, so a change of pen keeps it.
    const float s = window().s;
    for (auto& items : colourItems_) {
        for (petal::MenuItem* item : items) {
            if (item->actionByTag(kSpinTag) == nullptr) {
                item->stopAllActions();
                item->setScale(s);
            }
        }
        petal::MenuItem* chosen = items[static_cast<size_t>(colour - 1)];
        if (chosen->actionByTag(kSpinTag) == nullptr) {
            ZukPulse(chosen, s, kBouncePeak * s, kBounceSeconds);
        }
    }
    // The callback at the end of a spin reads this value, so a colour chosen during the spin is
    // the one that starts to pulse.
    currentColour_ = colour;
}

void Design_Portrait::spinColourItems(Pen pen) {
    const float s = window().s;
    for (size_t i = 0; i < kColours; ++i) {
        petal::MenuItem* item = colourItems_[index(pen)][i];
        const int colour = static_cast<int>(i) + 1;
        // Scale and rotation are set afresh because a spin cut short leaves the item tilted.
        // Starting from 0, the relative turn of 360 degrees ends upright.
        item->stopAllActions();
        item->setScale(0.0f);
        item->setRotation(0.0f);
        petal::Action* spin = petal::Sequence::create(
            {petal::Spawn::create({petal::RotateBy::create(kSpinSeconds, kSpinDegrees),
                                   petal::ScaleTo::create(kSpinSeconds, s)}),
             petal::CallFunc::create([this, item, colour, s] {
                 // Compared when the spin ends, not when it starts, so at most one item of the pen
                 // begins to pulse, whatever was tapped meanwhile.
                 if (colour == currentColour_) {
                     ZukPulse(item, s, kBouncePeak * s, kBounceSeconds);
                 }
             })});
        // The tag is how Button_Animation tells a spin from a pulse and leaves it running.
        spin->setTag(kSpinTag);
        item->runAction(spin);
    }
}

// ---- Panels and the bottom buttons -------------------------------------------------------------

bool Design_Portrait::isPanelOpen(const petal::Layer* panel) const {
    // The comparison is exact on purpose: open means at rest position 0. With a window 1024 high,
    // a panel passing y = 300 is neither open nor closed, so actions that ask for either state
    // wait until the slide is over.
    return panel->position().y == 0.0f;
}

bool Design_Portrait::isPanelClosed(const petal::Layer* panel) const {
    return panel->position().y == window().size.height;
}

// The forward arrow lies over the panels' close buttons and last pen button: it steps aside
// while a panel shows, so that a tap meant for the panel does not leave the screen.
void Design_Portrait::openPanel(petal::Layer* panel, bool stickers) {
    forwardMenu_->setVisible(false);
    // The slide and the state changes below start together: the mode is already switched while the
    // panel is still coming in.
    panel->runAction(petal::EasedAction::createElasticOut(
        petal::MoveTo::create(kPanelSeconds, {0.0f, 0.0f}), kOpenElasticPeriod));
    panel->setVisible(true);
    panel->setTouchEnabled(true);
    // Opening either panel gives up the eraser. When the panel closes again, the next touch uses
    // the chosen pen or, with stickers true, the sticker.
    eraser_ = false;
    stickerMode_ = stickers;
}

// Slides the panel up, then hides it, then decides about the forward arrow. The panel stays
// visible during the whole second of the slide, and touchesBegan refuses to draw for that long.
void Design_Portrait::closePanel(petal::Layer* panel) {
    panel->runAction(petal::Sequence::create(
        {petal::EasedAction::createElasticIn(
             petal::MoveTo::create(kPanelSeconds, {0.0f, window().size.height}),
             kCloseElasticPeriod),
         petal::Hide::create(), petal::CallFunc::create([this] {
             // Runs after Hide, so the panel just closed already counts as hidden; the arrow
             // returns only if the other panel is hidden too.
             forwardMenu_->setVisible(!paintPanel_->isVisible() && !stickerPanel_->isVisible());
         })}));
}

void Design_Portrait::ParentViewMenu_Method(petal::Ref* sender) {
    ZukClick(kPlainClick);
    // The click sounds on each tap, but the bar acts only with both panels fully parked. This
    // keeps a second panel from opening over one that is open or still sliding.
    if (!isPanelClosed(paintPanel_) || !isPanelClosed(stickerPanel_)) {
        return;
    }
    auto* item = dynamic_cast<petal::Node*>(sender);
    if (item == nullptr) {
        return;
    }
    const float s = window().s;
    item->runAction(bounce(kBounceSeconds, kBouncePeak * s, s));
    switch (item->tag()) {
        case kPaintTag:
            openPanel(paintPanel_, false);
            break;
        case kStickerTag:
            openPanel(stickerPanel_, true);
            break;
        case kEraserTag:
            chooseEraser();
            break;
        default:
            break;
    }
}

// Clearing sticker mode is needed as well as setting the eraser, because currentTool() looks at
// sticker mode first.
void Design_Portrait::chooseEraser() {
    stickerMode_ = false;
    eraser_ = true;
}

void Design_Portrait::Paint_Close_Method(petal::Ref*) {
    // A panel still sliding ignores the close button, so two moves never pull at it at once.
    if (paintPanel_->numberOfRunningActions() == 0) {
        ZukClick(kPlainClick);
        closePanel(paintPanel_);
    }
}

// ---- Pens and colours --------------------------------------------------------------------------

DrawingTool& Design_Portrait::penTool(Pen pen) {
    // Returns a reference to the screen's own tool, so dressing it here changes what later strokes
    // use. There is no default case, which lets a compiler warn when a Pen value is added without
    // a branch; the rainbow leaves through the end of the function.
    switch (pen) {
        case Pen::Pencil:
            return pencil_;
        case Pen::Highlighter:
            return highlighter_;
        case Pen::Chalk:
            return chalk_;
        case Pen::TwoColour:
            return twoColour_;
        case Pen::Rainbow:
            break;
    }
    return rainbow_;
}

// Sticker mode goes before the eraser, and the eraser before the pen. The tool is looked up afresh
// at each use, so a change of mode counts from the next stamp.
DrawingTool& Design_Portrait::currentTool() {
    if (stickerMode_) {
        return stickers_;
    }
    if (eraser_) {
        return eraserTool_;
    }
    return penTool(pen_);
}

void Design_Portrait::Main_Button_Method(petal::Ref* sender) {
    PaintView_HideAll();
    ZukClick(kPlainClick);
    const int tag = tagOf(sender);
    // Guards the cast to Pen below: only the five tags from kFirstPenTag upwards name a pen.
    if (tag < kFirstPenTag || tag >= kFirstPenTag + kPens) {
        return;
    }
    const Pen pen = static_cast<Pen>(tag - kFirstPenTag);
    // Compared before currentPenTag_ is updated, so the items spin in when another pen was chosen
    // last, and a second tap on the same pen does not set them off again. The rainbow has no
    // colour items to spin.
    if (pen != Pen::Rainbow && currentPenTag_ != tag) {
        spinColourItems(pen);
    }
    currentPenTag_ = tag;
    showMenu(pen == Pen::Rainbow ? rainbowMenu_ : colourMenu(pen), true);
    const float s = window().s;
    ZukPulse(penButton(pen), s, kBouncePeak * s, kPenPulseSeconds);
    // The new pen takes over the current colour, so changing pens alone does not change the
    // colour.
    penTool(pen).dress(kit_, kColourTable[currentColour_ - 1]);
    setPen(pen);
    stickerMode_ = false;
    // Has to follow spinColourItems: the spins are tagged by then, and the items that are spinning
    // are left alone.
    Button_Animation(currentColour_);
}

// The eraser steps the rainbow while it is the chosen pen, as the pen's own strokes do.
void Design_Portrait::setPen(Pen pen) {
    // Change pen_ only through here, so that the eraser's link to the rainbow never disagrees with
    // the chosen pen.
    pen_ = pen;
    eraserTool_.setChosenRainbow(pen == Pen::Rainbow ? &rainbow_ : nullptr);
}

// The common part of the five colour handlers: check the item, click, dress the tool, close the
// panel, make the pen current. Tag 3005 with first tag 3000 gives colour 5. The rainbow has one
// item and no colour of its own, so it skips the range check, the dressing and the marking of a
// colour.
void Design_Portrait::chooseColour(Pen pen, petal::Ref* sender, int firstTag) {
    const int tag = tagOf(sender);
    const bool rainbow = pen == Pen::Rainbow;
    const int colour = tag - firstTag;
    if (!rainbow && (colour < 1 || colour > kColours)) {
        return;
    }
    ZukClick(kPlainClick);
    const float s = window().s;
    if (auto* item = dynamic_cast<petal::Node*>(sender)) {
        item->runAction(bounce(kBounceSeconds, kColourBouncePeak * s, s));
    }
    if (!rainbow) {
        penTool(pen).dress(kit_, kColourTable[colour - 1]);
    }
    // While the panel is already sliding the choice still counts; only a second close is left out.
    if (paintPanel_->numberOfRunningActions() == 0) {
        closePanel(paintPanel_);
    }
    setPen(pen);
    stickerMode_ = false;
    if (!rainbow) {
        Button_Animation(colour);
    }
}

void Design_Portrait::Pencil_Color_Menu_Method(petal::Ref* sender) {
    chooseColour(Pen::Pencil, sender, kColourItems[0].tagBase);
}

void Design_Portrait::Highlighter_Color_Menu_Method(petal::Ref* sender) {
    chooseColour(Pen::Highlighter, sender, kColourItems[1].tagBase);
}

void Design_Portrait::Chalk_Color_Menu_Method(petal::Ref* sender) {
    chooseColour(Pen::Chalk, sender, kColourItems[2].tagBase);
}

void Design_Portrait::TwoColor_Color_Menu_Method(petal::Ref* sender) {
    chooseColour(Pen::TwoColour, sender, kColourItems[3].tagBase);
}

void Design_Portrait::Rainbow_Color_Menu_Method(petal::Ref* sender) {
    chooseColour(Pen::Rainbow, sender, kRainbowItemTag);
}

// ---- Stickers ----------------------------------------------------------------------------------

void Design_Portrait::Sticker_Method(petal::Ref* sender) {
    const int sticker = tagOf(sender) - kFirstStickerTag;
    // Also catches the invalid tag of a sender that is not a node.
    if (sticker < 1 || sticker > StickerStamp::kStickers) {
        return;
    }
    stickers_.setSticker(sticker);
    const float s = window().s;
    // All thumbnails are put back first, because the handler does not keep track of which one was
    // pulsing.
    for (petal::MenuItem* item : stickerItems_) {
        item->stopAllActions();
        item->setScale(s);
    }
    ZukPulse(stickerItem(sticker), s, kBouncePeak * s, kBounceSeconds);
    // Supplies the click as well as the closing, so this handler plays none itself. During a slide
    // the sticker is still changed, but silently.
    Sticker_Close_Method(sender);
}

void Design_Portrait::Sticker_Close_Method(petal::Ref*) {
    if (stickerPanel_->numberOfRunningActions() == 0) {
        ZukClick(kPlainClick);
        closePanel(stickerPanel_);
    }
}

// ---- Touches -----------------------------------------------------------------------------------

void Design_Portrait::touchesBegan(const petal::TouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    // Closes a stroke that never got its end, so that its patches do not run into the new one.
    finishStroke();
    recordTouch(touches);
    const petal::Vec2 point = touchPoint();
    if (isOnOpenKnob(point)) {
        sliderDragging_ = true;
    }
    // Asks for visibility instead of the parked position, so a touch on a panel that is sliding in
    // or out leaves no stamp on the picture behind it. The check comes after the knob test, which
    // needs the open panel.
    if (paintPanel_->isVisible() || stickerPanel_->isVisible()) {
        return;
    }
    // A first touch counts as a segment of no length. The reach must be recorded before the stamp
    // is made, since the recorder has to read the canvas as it was.
    recordReach(point, point);
    lastStamped_ = currentTool().stampPoint(kit_, point);
}

// An open panel stands at (0, 0), so the knob's box in panel units can be compared directly with a
// point in screen units. Testing for the open panel first is what makes that hold.
bool Design_Portrait::isOnOpenKnob(petal::Vec2 point) const {
    return isPanelOpen(paintPanel_) && knob_->boundingBox().containsPoint(point);
}

// Moves the knob and resizes the brush while a drag that began on the knob goes on. Outside the
// range both keep their last value and the drag stays alive, so the knob follows again once the
// finger comes back. With sx and s at 1, a finger at x = 405 sets the brush to 0.5.
void Design_Portrait::applySlider(petal::Vec2 point) {
    const ZukWindow& w = window();
    if (!sliderDragging_ || !isPanelOpen(paintPanel_)) {
        return;
    }
    if (point.x > kKnobMinX * w.sx && point.x < kKnobMaxX * w.sx) {
        knob_->setPosition({point.x, knob_->position().y});
        brush_->setScale(kBrushScaleAtMax * point.x / (kKnobMaxX * w.sx) * w.s);
    }
}

void Design_Portrait::touchesMoved(const petal::TouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    recordTouch(touches);
    applySlider(touchPoint());
    // Stickers are put down by the first touch alone; dragging does not smear them into a line.
    // Other tools draw only with the paint panel fully parked.
    if (isPanelClosed(paintPanel_) && !stickerMode_) {
        // Only the first touch of the set draws, so a second finger adds no line of its own.
        const petal::Touch* touch = touches.front();
        recordReach(touch->previousLocation(), touch->location());
        lastStamped_ =
            currentTool().stampSegment(kit_, touch->previousLocation(), touch->location());
    }
    // Keeps the halo a fixed amount wider than the brush, also right after the slider has changed
    // the brush.
    halo_->setScale(brush_->scaleX() + kHaloGrowth * window().s);
}

void Design_Portrait::touchesEnded(const petal::TouchSet& touches) {
    recordTouch(touches);
    // Takes the stamps away from the last point drawn; the next stroke places them again.
    brush_->setPosition(kStampParkedAfterTouch);
    eraserStamp_->setPosition(kStampParkedAfterTouch);
    sliderDragging_ = false;
    finishStroke();
}

// ---- Undo --------------------------------------------------------------------------------------

// A canvas is read back when the stroke first reaches it, before it draws there.
void Design_Portrait::recordReach(petal::Vec2 previous, petal::Vec2 current) {
    // The tool reports one area for each canvas, worked out before it draws. A canvas it will not
    // touch has an empty area and is not read back.
    const StrokeReach reach = currentTool().reach(kit_, previous, current);
    for (auto [recorder, area] :
         {std::pair{&underRecorder_, reach.under}, std::pair{&mainRecorder_, reach.main}}) {
        // Starts a recording once per stroke; later segments only widen the area to be kept.
        if (!area.isEmpty() && !recorder->isRecording()) {
            recorder->begin();
        }
        recorder->reach(area);
    }
}

// Joins what both canvases recorded into one step, so a single undo takes back the whole stroke,
// under canvas and main canvas together. The button is then shown as the stack stands.
void Design_Portrait::finishStroke() {
    UndoStep step;
    for (CanvasRecorder* recorder : {&underRecorder_, &mainRecorder_}) {
        std::vector<CanvasPatch> patches = recorder->end();
        // The patches are moved, not copied, out of a vector that is dropped right after.
        std::move(patches.begin(), patches.end(), std::back_inserter(step.patches));
    }
    undo_.push(std::move(step));
    showUndoable(undoButton_.item, !undo_.isEmpty());
}

void Design_Portrait::undoAction(petal::Ref*) {
    // A stroke still being drawn is made into a step first, so the undo takes back that stroke and
    // not the one before it.
    finishStroke();
    undoWithClick(undo_, undoButton_.item);
}

// Counts the finished steps plus what the recorders hold for the stroke in progress, which is not
// on the stack yet.
size_t Design_Portrait::undoBytes() const {
    return undo_.bytes() + underRecorder_.heldBytes() + mainRecorder_.heldBytes();
}

// ---- Leaving -----------------------------------------------------------------------------------

// The forward arrow parks itself first so that it is not in the picture and cannot be tapped
// again. A portrait that cannot be written must not leave an older picture to be shown as this
// one: the old file goes (replacePhotographOfScene), and the game complete screen shows its empty
// picture.
void Design_Portrait::method_one(petal::Ref* sender) {
    if (auto* item = dynamic_cast<petal::Node*>(sender); item != nullptr && item->parent()) {
        // The button's parent is its menu, which holds this one button, so moving it takes the
        // arrow away as a whole.
        item->parent()->setPosition(kDesignButtonParked);
    }
    ZukClick({.disablesButton = true}, sender);
    setTouchEnabled(false);
    setKeypadEnabled(false);
    petal::TextureCache::shared().removeAll();

    // The bar and the undo button are hidden only while the picture is taken, so that they do not
    // appear in it, and are shown again whether or not it could be written.
    bottomMenu_->setVisible(false);
    undoButton_.menu->setVisible(false);
    // The parent is the scene to be photographed. Without one the call is skipped and nothing
    // counts as saved.
    const bool saved =
        parent() != nullptr &&
        replacePhotographOfScene(parent(), demoClass::kSharedPictureName, petal::PngFormat::Rgba);
    bottomMenu_->setVisible(true);
    undoButton_.menu->setVisible(true);
    if (saved) {
        petal::logInfo(kTag, "Image Captured Successfully");
    }
    // Reached after a failed save too: leaving the screen does not depend on the picture.
    ZukNavigation::presentScreenNamedNextFrame("GameCompliteScreen");
}

void Design_Portrait::keyBackClicked() {
    // miniGame4 is passed by reference, so the shared pointer itself is cleared when the chooser
    // is removed.
    designScreenBackKey(this, miniGame4);
}
