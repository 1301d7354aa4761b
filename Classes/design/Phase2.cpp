/*
 * Builds and runs the close-up painting screen for one nail: it stacks scenery, paint canvas, nail
 * layers and controls, then turns touches into brush stamps or diamond drags. Choices come from
 * shared globals, read once for the build, and an idle pass started beforehand can decode pictures
 * and draw the polish mask, which init takes over if the choices still match. A touch opens a
 * gesture, its moves paint and drag, and its end turns the result into one undo step. The open
 * tab, the selected diamond and the edit panel's scale decide what a touch does. Leaving by the
 * back arrow photographs the layer for the finger.
 */
#include "design/Phase2.h"

#include <cmath>
#include <iterator>
#include <string>
#include <utility>

#include "design/DesignControls.h"
#include "design/Mask_For_Nail_Polish.h"
#include "design/NailCut.h"
#include "design/Phase2Tables.h"
#include "helpers/ScreenPhotograph.h"
#include "helpers/ZukAhead.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukFile.h"
#include "helpers/ZukImage.h"
#include "helpers/ZukLayout.h"
#include "helpers/ZukNavigation.h"
#include "helpers/ZukPulse.h"
#include "helpers/ZukWindow.h"
#include "host/demoClass.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/blend_func.h"
#include "petal/director.h"
#include "petal/file_utils.h"
#include "petal/log.h"
#include "petal/menu.h"
#include "petal/particle_system.h"
#include "petal/random_source.h"
#include "petal/render_texture.h"
#include "petal/renderer.h"
#include "petal/scroll_view.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "petal/texture_cache.h"
#include "petal/touch.h"
#include "state/NailDesignEvents.h"
#include "state/NailDesignState.h"
#include "state/SharedState.h"

namespace {

constexpr const char* kTag = "Phase2";

// ---- Layout, in build order --------------------------------------------------------------------

constexpr const char* kPaintingFile = "Nail_Painted%d.png";
// The null file name is filled in at build time with the finger's saved path. kEarlierPainting's
// stays null, since its sprite is cut from another one and needs only a position.
constexpr ZukSpriteSpec kCanvasPicture{nullptr, {384.0f, 512.0f}, {}, 0};
constexpr ZukSpriteSpec kCanvasFallback{"i5_background-1.png", {384.0f, 512.0f}, {}, 0};
constexpr ZukSpriteSpec kBackground{"background-%d.png", {384.0f, 512.0f}, ZukStretch(), 0};
constexpr ZukSpriteSpec kHand{"phse2_finger-%d.png", {440.0f, 175.0f}, ZukStretch(0.95f, 1.0f), 0};
constexpr ZukSpriteSpec kNail{"nail_use_%d.png", {445.0f, 535.0f}, ZukStretch(), 0};
constexpr ZukSpriteSpec kEarlierPainting{nullptr, {445.0f, 535.0f}, {}, 0};
constexpr ZukSpriteSpec kNailContainer{"nail_use_1_blank2.png", {445.0f, 535.0f}, ZukStretch(), 0};
// Pattern, up pattern and shading sit at these offsets from the container's centre.
constexpr ZukSpriteSpec kPattern{kPhase2PatternPicture, {2.0f, 0.0f}, {}, 0};
constexpr ZukSpriteSpec kUpPattern{kPhase2UpPatternPicture, {3.0f, 0.0f}, {}, 0};
constexpr ZukSpriteSpec kShading{"nail-shading.png", {3.0f, 0.0f}, {}, 0};
constexpr ZukSpriteSpec kBrush{"brush.png", {384.0f, 512.0f}, ZukUniform(1.2f), -1};
constexpr petal::Color3B kStartColor{248, 190, 204};
constexpr ZukSpriteSpec kBottomPanel{"Bottom_panel.png", {384.0f, 190.0f}, ZukStretch(), 0};
constexpr ZukSpriteSpec kOptionFrame{
    "Scroll_panel.png", {95.0f, 610.0f}, ZukStretch(0.8f, 0.95f), 0};
constexpr ZukButtonSpec kTabButton{
    "ph2_Bottom_btn_%d.png", nullptr, {0.0f, 180.0f}, ZukUniform(), 0};
constexpr float kTabStep = 130.0f;  // tab i at x = 130 i - 10
constexpr ZukSpriteSpec kEditPanel{"edit_Panel_panel.png", {650.0f, 520.0f}, {}, 0};
constexpr float kEditPanelShown = 1.3f;  // of s
constexpr ZukSpriteSpec kPreview{"sticker-1.png", {}, {}, 0};
constexpr const char* kEditButtonPicture = "edit_Panel_button-on.png";
// The edit button table is indexed by tag minus kRotate, so it needs exactly one entry for each
// tag from 2 to 6. A table of another length would shift the buttons or let buildEditPanel read
// past its end.
static_assert(std::size(kPhase2EditButtons) == Phase2::kDelete - Phase2::kRotate + 1);
// Far outside the window, so the empty list views made in init are not seen. They only give every
// entry of lists_ a view in the layer before a real list is built.
constexpr petal::Vec2 kPlaceholderList{65000.0f, 65000.0f};

// ---- Timings -----------------------------------------------------------------------------------

constexpr float kTabPulseSeconds = 0.5f;
constexpr float kTabPulsePeak = 1.1f;
constexpr float kArrowStepSeconds = 0.15f;
constexpr float kArrowSquash = 0.8f;

// Reads the shared choice at each call. The number indexes the per-finger arrays and goes into the
// painting's file name, so both follow the same finger.
int paintFinger() {
    return selected_finger_for_paint;
}

// A nail layer of number 0 or less shows picture 1, hidden, so that a later choice has a sprite.
std::string layerPicture(const ZukSpriteSpec& layout, int number) {
    // Number 4 gives picture 4, while 0 and -1 both give picture 1. Hiding that placeholder is
    // left to the caller, as buildNailContainer does.
    return ZukNumberedFile(layout.file, number > 0 ? number : 1);
}

}  // namespace

// ---- Building ----------------------------------------------------------------------------------

void Phase2::prepareAhead() {
    // The choices are read inside the callback, not when it is queued, so a hand, shape or finger
    // changed in between is the one decoded.
    petal::Director::shared().runWhenIdle([] {
        const int f = paintFinger();
        for (const std::string& picture :
             {ZukNumberedFile(kHand.file, Selected_Finger),
              ZukNumberedFile(kNail.file, Selected_Nail_Shape),
              layerPicture(kPattern, selected_pattern_for_finger[f]),
              layerPicture(kUpPattern, selected_up_pattern_for_finger[f])}) {
            ZukPictureAhead(picture);
        }
    });
    // These names do not depend on what the player chose, so they can be queued at once without
    // waiting for an idle callback to read the choices.
    ZukPicturesAhead({kNailContainer.file, kShading.file, kBrush.file, kEditPanel.file,
                      kPreview.file, kEditButtonPicture, kDesignUndoButton.normal});
    for (const Phase2EditButton& button : kPhase2EditButtons) {
        ZukPicturesAhead({button.icon});
    }
    for (int i = 1; i <= kTabs; ++i) {
        ZukPictureAhead(ZukNumberedFile(kTabButton.normal, i));
    }
    // Tabs count from 1 and the table from 0, so tab 1 is entry 0. Item tags also run from 1 and
    // are the picture numbers.
    const Phase2ListLayout& colors = kPhase2Lists[kColors - 1];  // the list the screen opens on
    for (int tag = 1; tag <= colors.items; ++tag) {
        ZukPictureAhead(ZukNumberedFile(colors.picture, tag));
    }
    ZukRenderTexturesAhead(2);  // the paint canvas and the polish mask
    preparePolishMaskAhead();
}

namespace {
// The polish mask built while the first design screen idles, and what it was built for.
struct PolishMaskAhead {
    // The three choices, the window size and the renderer together form the key under which the
    // mask may be reused. A default-made value has no mask and therefore fits nothing.
    int background = 0;
    int hand = 0;
    int nailShape = 0;
    petal::Size window;
    // Held for comparison only and never followed, so it does no harm if that renderer has gone. A
    // different current renderer makes the mask unusable and it is drawn again.
    const petal::Renderer* renderer = nullptr;
    petal::RefPtr<Mask_For_Nail_Polish> mask;
};
// One slot for the whole program: it keeps its mask alive until init takes it,
// forgetPolishMaskAhead empties it or a newer mask replaces it.
PolishMaskAhead polishMaskAhead;

bool fitsTheChoicesNow(const PolishMaskAhead& ahead) {
    // One difference is enough to refuse the mask. Built for background 3 and asked about with
    // background 4, it would show the wrong scenery around the nail, so init draws a new one.
    return ahead.mask && ahead.background == Selected_BG && ahead.hand == Selected_Finger &&
           ahead.nailShape == Selected_Nail_Shape && ahead.window == ZukWindow::current().size &&
           ahead.renderer == petal::Renderer::current();
}

// The background and the hand with the nail's hole, drawn once (Mask_For_Nail_Polish).
Mask_For_Nail_Polish* polishMaskOver(petal::Node* background, petal::Node* hand,
                                     petal::Sprite* nail) {
    // Both callers put the returned pointer into a RefPtr at once; a new caller must do the same
    // or add it to a parent to keep it.
    Mask_For_Nail_Polish* polish =
        Mask_For_Nail_Polish::createMaskForObject(background, hand, nail);
    polish->maskWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    return polish;
}
}  // namespace

void Phase2::preparePolishMaskAhead() {
    petal::Director::shared().runWhenIdle([] {
        // Without a renderer there is nothing to draw with, and then init draws the mask itself.
        // The second test makes repeated queuing cheap: a mask that already fits is left alone.
        if (petal::Renderer::current() == nullptr || fitsTheChoicesNow(polishMaskAhead)) {
            return;
        }
        // The three placed as the screen places them, on a holder of no use afterwards.
        const ZukWindow& w = ZukWindow::current();
        petal::Node* holder = petal::Node::create();
        petal::Sprite* background = ZukPlaceSprite(
            holder, kBackground.withFile(ZukNumberedFile(kBackground.file, Selected_BG).c_str()),
            w);
        petal::Sprite* hand = ZukPlaceSprite(
            holder, kHand.withFile(ZukNumberedFile(kHand.file, Selected_Finger).c_str()), w);
        petal::Sprite* nail = ZukPlaceSprite(
            holder, kNail.withFile(ZukNumberedFile(kNail.file, Selected_Nail_Shape).c_str()), w);
        // The key is read in the same callback that placed the pictures, so it describes exactly
        // what the mask shows. Assigning the whole value also lets go of the mask held before.
        polishMaskAhead = {
            Selected_BG,
            Selected_Finger,
            Selected_Nail_Shape,
            w.size,
            petal::Renderer::current(),
            petal::RefPtr<Mask_For_Nail_Polish>(polishMaskOver(background, hand, nail))};
    });
}

void Phase2::forgetPolishMaskAhead() {
    polishMaskAhead = {};
}

// The order of the steps matters. Nodes are added from the bottom layer upwards, the mask needs
// the background, hand and nail placed first, and the brush tool and the recorder need the canvas.
bool Phase2::init() {
    if (!beginScreen({.keypad = true, .touches = true})) {
        return false;
    }
    diamondCount_ = 0;
    dragging_ = 0;
    petal::TextureCache::shared().removeAll();
    petal::TextureCache::shared().keepLastScreensPictures();  // the way out leads back there
    const ZukWindow& w = window();

    // The opaque, window-filling background hides whatever lies under it: loaded first, it
    // tells whether the picture under it is worth loading.
    const std::string backgroundFile = ZukNumberedFile(kBackground.file, Selected_BG);
    const petal::Texture* backgroundPicture = petal::TextureCache::shared().load(backgroundFile);
    // A texture that is empty or only a substitute does not count as covering. In that case the
    // picture underneath is loaded and stays visible, so the screen does not open on nothing.
    const bool covered = !backgroundPicture->isEmpty() &&
                         !petal::TextureCache::shared().isStandIn(backgroundPicture);
    const bool hasPicture = buildCanvasPicture(covered);
    background_ = placeSprite(kBackground.withFile(backgroundFile.c_str()));
    hand_ = placeSprite(kHand.withFile(ZukNumberedFile(kHand.file, Selected_Finger).c_str()));
    nail_ = placeSprite(kNail.withFile(ZukNumberedFile(kNail.file, Selected_Nail_Shape).c_str()));

    // Only an earlier painting is cut; the cut picture is drawn only where nothing covers it.
    earlierPainting_ = hasPicture ? maskedSpriteWithSprite(canvasPicture_, nail_, 0.0f, 0.0f)
                                  : petal::Sprite::create();
    canvasPicture_->setVisible(!covered);
    ZukPlaceNode(this, earlierPainting_, kEarlierPainting, w);
    // The flag alone is not enough: the cut can also come out without a picture, and then the
    // sprite stays in the layer but hidden.
    earlierPainting_->setVisible(hasPicture && ZukImage::hasPicture(earlierPainting_));

    // The canvas takes whole numbers, so a fraction of the window size is dropped: a width of
    // 1125.5 gives 1125. Creation may fail, and the screen then still opens, with a warning in the
    // log.
    canvas_ = petal::RenderTexture::create(static_cast<int>(w.size.width),
                                           static_cast<int>(w.size.height));
    if (canvas_ != nullptr) {
        ZukPlaceNode(this, canvas_, {nullptr, {w.size.width / 2.0f, w.size.height / 2.0f}, {}, 0},
                     w);
    } else {
        petal::logWarning(kTag, "no paint canvas: painting shows nothing");
    }

    buildNailContainer();
    // Built while the first design screen idled, for these choices, or drawn now.
    polish_.reset(fitsTheChoicesNow(polishMaskAhead) ? polishMaskAhead.mask.get()
                                                     : polishMaskOver(background_, hand_, nail_));
    // Emptied only after polish_ has taken its own reference, because the pointer passed to it was
    // borrowed from this slot. The next visit then starts without a leftover mask.
    polishMaskAhead = {};
    // The mask has punched its hole; from now on the nail is a picture again, under the paint.
    // Left erasing, it would leave a hole through the layer where the nail is unpainted, and
    // the photograph would show that part black.
    nail_->setBlendFunc(petal::BlendFunc::premultiplied());
    addChild(polish_.get(), 0);
    // The container erases what lies under its opaque part, as a mask does; a second polish
    // mask would only give it that blend and draw a window of clear pixels every frame.
    container_->setBlendFunc(Mask_For_Nail_Polish::kMaskBlend);

    brush_ = placeSprite(kBrush);
    // strokeKit copies the pointers canvas_ and brush_ as they are now, so it may be called only
    // after both have been set.
    StrokeKit kit = strokeKit();
    brushTool_.dress(kit, kStartColor);

    buildBottomBar();
    buildEditPanel();
    for (ShownList& shown : lists_) {
        shown.view = petal::ScrollView::create({100.0f * w.sx, 600.0f * w.sy});
        shown.view->setPosition(kPlaceholderList);
        addChild(shown.view, 0);
    }
    create_nail_color_scroll();
    tab_ = kColors;
    buildBackArrow();
    sendScreenName("Phase2");
    demoClass::ZukPromotion_ShowHomeScreenPopup(false);
    home_ = placeButton(kDesignHomeButton, &Phase2::method_one);
    recorder_ = CanvasRecorder(canvas_);
    undoButton_ = placeButton(kDesignUndoButton, &Phase2::undoAction);
    showUndoable(undoButton_.item, false);
    return true;
}

// The finger's earlier picture when the finger was painted and the picture can be read and
// decoded (true); a file that is there but does not decode is logged and counts as no earlier
// painting. Without one, the plain background, or nothing at all when `covered` (an opaque
// background lies over it): a window-sized picture decoded for no pixel would only slow the
// screen's entry.
bool Phase2::buildCanvasPicture(bool covered) {
    // The path is built from the same name pattern and finger number that writeSnapshot uses, so
    // the two must change together or an earlier painting is not found.
    const std::string path =
        petal::FileUtils::shared().writablePath() + ZukNumberedFile(kPaintingFile, paintFinger());
    if (nail_painted[paintFinger()] && ZukCanReadPicture(path)) {
        // Drops a texture cached under this path, so that the sprite is made from the file as it
        // is now and not from pixels of an earlier visit.
        petal::TextureCache::shared().remove(path);
        canvasPicture_ = placeSprite(kCanvasPicture.withFile(path.c_str()));
        if (ZukImage::hasPicture(canvasPicture_)) {
            return true;
        }
        petal::logWarning(kTag, "%s cannot be read: no earlier painting is shown", path.c_str());
        // Takes the failed sprite out of the layer. The pointer is stale for a moment, but both
        // branches below set it anew before anyone reads it.
        removeChild(canvasPicture_, true);
    }
    if (covered) {
        // An empty sprite instead of null lets init place and hide canvasPicture_ without asking
        // which case applied.
        canvasPicture_ = petal::Sprite::create();
        ZukPlaceNode(this, canvasPicture_, kCanvasPicture, window());
    } else {
        canvasPicture_ = placeSprite(kCanvasFallback);
    }
    return false;
}

void Phase2::buildNailContainer() {
    const ZukWindow& w = window();
    container_ = placeSprite(kNailContainer);
    // The content size is the container's own, before scaling, and its children are placed in that
    // same space. In a box of 300 by 400 the pattern's offset (2, 0) therefore puts it at (152,
    // 200).
    const petal::Size box = container_->contentSize();
    const petal::Vec2 centre{box.width / 2.0f, box.height / 2.0f};
    const int f = paintFinger();
    const auto layer = [&](const ZukSpriteSpec& layout, int number) {
        petal::Sprite* sprite = ZukPlaceSprite(
            container_, {layerPicture(layout, number).c_str(), centre + layout.position}, w);
        // The sprite exists even when nothing was chosen, so a later choice can change its picture
        // and show it without building a node or disturbing the stacking.
        sprite->setVisible(number > 0);
        return sprite;
    };
    pattern_ = layer(kPattern, selected_pattern_for_finger[f]);
    upPattern_ = layer(kUpPattern, selected_up_pattern_for_finger[f]);
    // Added after both patterns, so that it shades them as well as the paint.
    shading_ = ZukPlaceSprite(container_, {kShading.file, centre + kShading.position}, w);
}

void Phase2::buildBottomBar() {
    bottomPanel_ = placeSprite(kBottomPanel);
    optionFrame_ = placeSprite(kOptionFrame);
    for (int i = 1; i <= kTabs; ++i) {
        // Must live until the button is placed, because the layout keeps only a pointer into this
        // string.
        const std::string picture = ZukNumberedFile(kTabButton.normal, i);
        ZukButtonSpec layout = kTabButton;
        layout.normal = picture.c_str();
        // Gives x from 120 for tab 1 to 640 for tab 5. The tag set next is the tab number that
        // fetchBottomPanelTag reads back, while the array slot is one less.
        layout.position.x = kTabStep * static_cast<float>(i) - 10.0f;
        layout.tag = i;
        tabs_[static_cast<size_t>(i - 1)] = placeButton(layout, &Phase2::fetchBottomPanelTag);
    }
}

void Phase2::buildEditPanel() {
    const ZukWindow& w = window();
    editPanel_ = placeSprite(kEditPanel);
    // Scale 0 is how the panel is closed; there is no separate flag. Code that hides it for a
    // while or restores it must save and put back this scale.
    editPanel_->setScale(0.0f);
    // The content size ignores the scale, so the children can be laid out while the panel is
    // closed. A button's height is measured from the top edge: in a panel 600 high, a belowTop of
    // 100 gives y = 500.
    const petal::Size box = editPanel_->contentSize();
    preview_ = ZukPlaceSprite(editPanel_, kPreview, w);
    preview_->setPosition({box.width / 2.0f, box.height / 2.0f});
    for (int tag = kRotate; tag <= kDelete; ++tag) {
        const Phase2EditButton& button = kPhase2EditButtons[tag - kRotate];
        const ZukButtonSpec layout{kEditButtonPicture,
                                   nullptr,
                                   {box.width / 2.0f, box.height - button.belowTop},
                                   {},
                                   0,
                                   tag};
        ZukPlacedButton placed = ZukPlaceButton(
            editPanel_, layout, petal::menuHandler(this, &Phase2::fetchStickerActionTag), w);
        const petal::Size face = placed.item->contentSize();
        ZukPlaceSprite(placed.item, {button.icon, {face.width / 2.0f, face.height / 2.0f}}, w);
        editButtons_[static_cast<size_t>(tag - kRotate)] = placed;
    }
}

// The arrow squashes and stretches after a pause, then rests, for ever; both pauses are drawn
// once per screen.
void Phase2::buildBackArrow() {
    back_ = placeButton(kPhase2BackArrow, &Phase2::PreviousAction);
    const float s = window().s;
    petal::RandomSource& random = petal::RandomSource::shared();
    // For draws that are not negative the first pause is 2, 3 or 4 seconds and the second is 2 to
    // 6.
    const auto d1 = static_cast<float>(2 + random.nextRand() % 3);
    const auto d2 = static_cast<float>(2 + random.nextRand() % 5);
    const float squash = kArrowSquash * s;
    // Five steps of 0.15 seconds make 0.75 seconds of movement, so with pauses of 2 and 3 a round
    // takes 5.75 seconds. The last step returns both axes to s, so every round starts from the
    // resting size.
    back_.item->runAction(petal::RepeatForever::create(petal::Sequence::create({
        petal::DelayTime::create(d1),
        petal::ScaleTo::createXY(kArrowStepSeconds, squash, s),
        petal::ScaleTo::createXY(kArrowStepSeconds, s, squash),
        petal::ScaleTo::createXY(kArrowStepSeconds, squash, s),
        petal::ScaleTo::createXY(kArrowStepSeconds, s, squash),
        petal::ScaleTo::createXY(kArrowStepSeconds, s, s),
        petal::DelayTime::create(d2),
    })));
}

// ---- Touches -----------------------------------------------------------------------------------

void Phase2::touchesBegan(const petal::TouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    // Closes a gesture that is still open, for example when a second finger lands, before this
    // touch overwrites the diamond and the start position it remembers.
    finishGesture();
    recordTouch(touches);
    const petal::Vec2 point = touchPoint();
    if (diamondCount_ <= 0) {
        return;
    }
    // The loop does not stop at the first hit, so a later index overwrites an earlier one: if
    // diamonds 2 and 5 both contain the point, 5 ends up selected. Pieces that are missed drop
    // back to order 2, below the ones hit.
    for (int i = 1; i <= diamondCount_; ++i) {
        petal::Sprite* piece = diamonds_[static_cast<size_t>(i)];
        if (piece->boundingBox().containsPoint(point)) {
            editPanel_->setScale(kEditPanelShown * window().s);
            dragging_ = 1;
            selectedDiamond_ = i;
            reorderChild(piece, 3);
            // A diamond's tag is the number of its picture, so the preview shows the same kind of
            // stone.
            ZukImage::changeImage(preview_,
                                  ZukNumberedFile(kPhase2PreviewPicture, piece->tag()).c_str());
        } else {
            reorderChild(piece, 2);
        }
    }
    // A touch away from both the panel and the selected diamond closes the panel but keeps the
    // selection. A touch on the panel must not close it, or its buttons could not be used.
    if (selectedDiamond_ > 0 && !editPanel_->boundingBox().containsPoint(point) &&
        !diamonds_[static_cast<size_t>(selectedDiamond_)]->boundingBox().containsPoint(point)) {
        hideEditPanel();
    }
    if (dragging_ == 1) {
        // Remembers where the drag starts. finishGesture compares the final position with this one
        // to decide whether there is a move to undo.
        gestureDiamond_ = selectedDiamond_;
        gestureDiamondAt_ = diamonds_[static_cast<size_t>(selectedDiamond_)]->position();
    }
}

void Phase2::touchesMoved(const petal::TouchSet& touches) {
    if (touches.empty()) {
        return;
    }
    recordTouch(touches);
    const petal::Touch* touch = touches.front();
    if (tab_ == kColors || tab_ == kUpColors) {
        parkTopButtons();
        StrokeKit kit = strokeKit();
        const StrokeReach reach =
            brushTool_.reach(kit, touch->previousLocation(), touch->location());
        // Recording starts with the first move that really reaches the canvas, so a tap or a
        // stroke outside it records nothing.
        if (!reach.main.isEmpty() && !recorder_.isRecording()) {
            recorder_.begin();
        }
        // Must come before the stamping: the recorder keeps the pixels of this area as they were,
        // and after stampSegment they would already hold the new paint.
        recorder_.reach(reach.main);
        brushTool_.stampSegment(kit, touch->previousLocation(), touch->location());
    }
    if (selectedDiamond_ == 0) {
        hideEditPanel();
    } else if (dragging_ == 1) {
        parkTopButtons();
        // The diamond's position becomes the touch point itself, with no offset kept, so a piece
        // gripped near its edge jumps to the finger on the first move.
        diamonds_[static_cast<size_t>(selectedDiamond_)]->setPosition(touchPoint());
    }
}

// The lifting of any finger ends the whole gesture, even when others still rest on the screen.
// Their later moves can paint again and open a new recording, but no longer drag.
void Phase2::touchesEnded(const petal::TouchSet& touches) {
    recordTouch(touches);
    putTopButtonsBack();
    dragging_ = 0;
    finishGesture();
}

// A touch lost to the system ends like a lifted one: the controls come back, the drag stops.
void Phase2::touchesCancelled(const petal::TouchSet& touches) {
    touchesEnded(touches);
}

// Made afresh for each use from the current pointers and scale. The canvas in it is null when init
// could not create one.
StrokeKit Phase2::strokeKit() {
    return {.mainCanvas = canvas_, .brush = brush_, .layer = this, .s = window().s};
}

// ---- Undo --------------------------------------------------------------------------------------

// A touch that painted and dragged a diamond at once is one step.
void Phase2::finishGesture() {
    UndoStep step;
    // Taking the patches ends the recording, and the diamond's index is cleared below, so a second
    // call in a row finds nothing left of the first gesture. This is why the start and end of a
    // touch and the undo button can all call it.
    step.patches = recorder_.end();
    petal::Sprite* dragged = diamond(gestureDiamond_);
    if (dragged != nullptr && dragged->position() != gestureDiamondAt_) {
        // The step holds its own reference, so the sprite outlives its removal from the layer. A
        // piece dragged from (200, 300) to (250, 340) goes back to (200, 300); one returned to its
        // exact start gives no restore action.
        step.restore = [piece = petal::RefPtr<petal::Sprite>(dragged), at = gestureDiamondAt_] {
            piece->setPosition(at);
        };
    }
    gestureDiamond_ = 0;
    pushStep(std::move(step));
}

void Phase2::pushStep(UndoStep step) {
    undo_.push(std::move(step));
    // The button follows what the stack holds after the push, not the fact that something was
    // pushed.
    showUndoable(undoButton_.item, !undo_.isEmpty());
}

std::function<void()> Phase2::diamondRestorer(int index) {
    petal::Sprite* piece = diamond(index);
    if (piece == nullptr) {
        return {};
    }
    // The values are copied now, so this must be called before the diamond is changed. The
    // function reaches the panel through this and must not outlive the screen; one panel scale is
    // enough because both axes share it.
    return [this, kept = petal::RefPtr<petal::Sprite>(piece), at = piece->position(),
            sx = piece->scaleX(), sy = piece->scaleY(), turn = piece->rotation(),
            panel = editPanel_->scaleX()] {
        kept->setPosition(at);
        kept->setScaleX(sx);
        kept->setScaleY(sy);
        kept->setRotation(turn);
        editPanel_->setScale(panel);
    };
}

void Phase2::undoAction(petal::Ref*) {
    // A stroke or drag still under way becomes a step first, and is then the one taken back.
    finishGesture();
    if (undoWithClick(undo_, undoButton_.item)) {
        lastChoice_ = 0;
    }
}

void Phase2::hideEditPanel() {
    editPanel_->setScale(0.0f);
}

// Called on every painting or dragging move, so repeating it must be harmless. putTopButtonsBack
// is its exact reverse, and touchesEnded calls it even when nothing was parked.
void Phase2::parkTopButtons() {
    back_.item->setVisible(false);
    home_.menu->setPosition(kDesignButtonParked);
}

void Phase2::putTopButtonsBack() {
    back_.item->setVisible(true);
    home_.menu->setPosition(kDesignHomeButton.position);
}

// ---- Tabs --------------------------------------------------------------------------------------

void Phase2::fetchBottomPanelTag(petal::Ref* sender) {
    auto* item = dynamic_cast<petal::Node*>(sender);
    // Other tags are refused before tab_ is set, which keeps it between 1 and 5, the numbers of
    // the lists.
    if (item == nullptr || item->tag() < 1 || item->tag() > kTabs) {
        return;
    }
    tab_ = item->tag();
    selectedDiamond_ = 0;
    // Item tags start from 1 in every list. Without this reset, item 3 of the new list could pass
    // for a repeat of item 3 chosen in the old one.
    lastChoice_ = 0;
    ZukClick({.stopsEffectsFirst = false});
    const float s = window().s;
    switch (tab_) {
        case kColors:
            hideEditPanel();
            // The same factor as in kBrush, so coming back to this tab restores the size the
            // screen opened with. With s = 2 the brush is 2.4 here and 1.0 in the second colour
            // tab.
            brush_->setScale(1.2f * s);
            create_nail_color_scroll();
            break;
        case kUpColors:
            hideEditPanel();
            brush_->setScale(0.5f * s);
            create_nail_up_color_scroll();
            break;
        case kPatterns:
            hideEditPanel();
            create_nail_pattern_scroll();
            break;
        case kUpPatterns:
            hideEditPanel();
            create_nail_up_pattern_scroll();
            break;
        default:
            create_nail_diamond_scroll();
            break;
    }
    // Stopping a pulse midway leaves its button enlarged, so all tabs are also set back to s
    // before the pressed one starts pulsing.
    for (const ZukPlacedButton& tab : tabs_) {
        tab.item->stopAllActions();
        tab.item->setScale(s);
    }
    ZukPulse(item, s, kTabPulsePeak * s, kTabPulseSeconds);
}

// ---- Leaving -----------------------------------------------------------------------------------

void Phase2::PreviousAction(petal::Ref* sender) {
    ZukClick({.disablesButton = true}, sender);
    petal::TextureCache::shared().removeAll();
    const int f = paintFinger();
    if (writeSnapshot()) {
        markNailPainted(f);
    } else {
        petal::logWarning(kTag, "finger %d stays as it was: its painting was not saved", f);
    }
    // The photograph has waited for the drawing of the whole screen: the first design screen
    // gets a frame of its own.
    ZukNavigation::presentScreenNamedNextFrame("Phase1");
}

// The layer as it stands, without the shading (the first screen's small nails have their own
// light), the edit panel and the last burst, which must not end up on the nail.
bool Phase2::writeSnapshot() {
    // The scale is kept so that an open panel comes back open. There is no return between hiding
    // and showing, so the controls are restored even when the photograph fails.
    const float panelScale = editPanel_->scaleX();
    shading_->setVisible(false);
    hideEditPanel();
    if (lastBurst_ != nullptr) {
        lastBurst_->setVisible(false);
    }
    undoButton_.menu->setVisible(false);
    const std::string name = ZukNumberedFile(kPaintingFile, paintFinger());
    const bool saved = replacePhotographOfScene(this, name.c_str(), petal::PngFormat::Rgb);
    undoButton_.menu->setVisible(true);
    shading_->setVisible(true);
    editPanel_->setScale(panelScale);
    return saved;
}

void Phase2::method_one(petal::Ref* sender) {
    leaveDesignScreenForHome(this, sender);
}

void Phase2::keyBackClicked() {
    designScreenBackKey(this, miniGame3);
}

// ---- For tests ---------------------------------------------------------------------------------

petal::Sprite* Phase2::diamond(int index) const {
    // Slot 0 is not used. With three diamonds, 1 to 3 give a sprite and 0 or 4 give null;
    // finishGesture relies on this, since 0 there means that nothing was dragged.
    return index >= 1 && index <= diamondCount_ ? diamonds_[static_cast<size_t>(index)] : nullptr;
}

// Tag 2 is slot 0 and tag 6 is slot 4; the range is tested first because the subtraction would
// wrap for smaller tags.
petal::MenuItemImage* Phase2::editButton(int tag) const {
    return tag >= kRotate && tag <= kDelete ? editButtons_[static_cast<size_t>(tag - kRotate)].item
                                            : nullptr;
}

petal::MenuItemImage* Phase2::tabButton(int tab) const {
    return tab >= 1 && tab <= kTabs ? tabs_[static_cast<size_t>(tab - 1)].item : nullptr;
}
