// Phase2's option lists, what their choices do to the nail, and the edit panel's buttons.
#include <array>
#include <string>

#include "design/Phase2.h"
#include "helpers/ZukBeganMenu2.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukImage.h"
#include "helpers/ZukSound.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/log.h"
#include "petal/menu_item.h"
#include "petal/particle_system.h"
#include "petal/random_source.h"
#include "petal/render_texture.h"
#include "petal/scroll_view.h"
#include "petal/sprite.h"
#include "state/NailDesignEvents.h"

namespace {

constexpr const char* kTag = "Phase2";

// ---- The five lists ----------------------------------------------------------------------------

// Each list is a 100 x 600 vertical scroll view with its lower-left corner at (x, 300); item i
// (tag i, item 1 lowest) flies in from `startY` to `finalY` + step (i - 1) of the content.
struct ListSpec {
    const char* picture;  // "%d" = tag, both states
    int items;            // the last one clears, removes or means "none"
    float x;
    // Equals items x step in each row below, such as 31 x 100 = 3100 or 17 x 150 = 2550. Adding an
    // item means raising this too, or the top of the list cannot be scrolled into view.
    float contentHeight;
    float itemX;
    // Far below the content. Each item of a list travels the same distance, 2060 for the colours
    // (-2000 to 60), so the spacing holds during the flight.
    float startY;
    float step;
    // The rest scale passed to bounce() by the list's handler has to match this, or an item would
    // change size after its first tap.
    float itemScale;    // of s
    const char* voice;  // played when the list is built; null: none
};
constexpr float kListY = 300.0f;
constexpr petal::Size kListView{100.0f, 600.0f};
constexpr float kFinalY = 60.0f;
constexpr float kFlyInSeconds = 0.5f;
// buildList reads row tab - 1, so the rows must stay in the order of the tab numbers.
constexpr ListSpec kLists[Phase2::kTabs] = {
    {"nail-color-%d.png", 31, 30.0f, 3100.0f, 70.0f, -2000.0f, 100.0f, 1.0f,
     "i want a beautifull nail colour.ogg"},
    {"up-nail-color-%d.png", 31, 30.0f, 3100.0f, 80.0f, -2000.0f, 100.0f, 1.0f, nullptr},
    {"pattern-%d.png", 41, 50.0f, 4100.0f, 50.0f, -3000.0f, 100.0f, 0.7f,
     "Can i have a different foundation.ogg"},
    {"up pattern-%d.png", 17, 50.0f, 2550.0f, 50.0f, -1000.0f, 150.0f, 0.7f,
     "I think i need some artificial nails.ogg"},
    {"sticker-%d.png", 28, 50.0f, 2800.0f, 50.0f, -1000.0f, 100.0f, 1.0f,
     "Need sparkling diamonds.ogg"},
};

// Brush colours of tags 1..30; tag 31 of both palettes clears the paint.
constexpr int kClearPaint = 31;
// Tag t takes entry t - 1: tag 7 is {231, 2, 2} here and {192, 74, 75} in the table below.
constexpr std::array<petal::Color3B, 30> kNailColors = {{
    {248, 190, 204}, {221, 128, 174}, {210, 107, 174}, {208, 43, 148}, {231, 35, 116},
    {198, 10, 114},  {231, 2, 2},     {241, 67, 60},   {255, 221, 94}, {244, 129, 40},
    {159, 2, 2},     {151, 3, 101},   {160, 88, 106},  {169, 118, 25}, {98, 194, 177},
    {119, 184, 66},  {50, 184, 71},   {77, 99, 86},    {0, 112, 86},   {141, 132, 185},
    {146, 98, 171},  {106, 38, 125},  {9, 151, 195},   {37, 134, 163}, {18, 93, 162},
    {192, 193, 195}, {1, 0, 0},       {0, 209, 202},   {0, 168, 255},  {196, 37, 255},
}};
// chooseColor checks a tag against the size of kNailColors for both tables, so this one must never
// be the shorter.
constexpr std::array<petal::Color3B, 30> kUpNailColors = {{
    {201, 169, 177}, {187, 138, 162}, {194, 137, 173}, {216, 175, 201}, {205, 98, 142},
    {175, 78, 132},  {192, 74, 75},   {232, 192, 191}, {212, 194, 134}, {206, 149, 108},
    {155, 74, 75},   {144, 72, 120},  {173, 148, 154}, {188, 165, 122}, {136, 180, 174},
    {136, 165, 111}, {133, 180, 141}, {126, 135, 131}, {105, 149, 139}, {173, 168, 193},
    {159, 132, 172}, {128, 92, 137},  {77, 142, 165},  {131, 164, 174}, {104, 126, 150},
    {172, 171, 173}, {75, 73, 74},    {114, 186, 183}, {109, 177, 212}, {182, 126, 202},
}};

// Patterns 1..40 and up patterns 1..16 laid on the nail; the last item hides the layer.
constexpr int kNoPattern = 41;
// This and kNoPattern equal the item counts of their rows in kLists, because the last item is the
// one that means none. Change them together.
constexpr int kNoUpPattern = 17;
constexpr const char* kPatternPicture = "phase2_pattern_use%d.png";
constexpr const char* kUpPatternPicture = "phase2_up_pattern_use%d.png";

// Diamonds 1..27; the last item removes them all.
constexpr int kRemoveDiamonds = 28;
constexpr const char* kDiamondPicture = "phase2_sticker_use%d.png";
// The same file as the list's thumbnail, shown in the edit panel's preview.
constexpr const char* kPreviewPicture = "sticker-%d.png";
constexpr petal::Vec2 kNewDiamond{400.0f, 500.0f};
constexpr int kDiamondZ = 2;
// A deleted diamond is parked here, far outside the window, and stays a child with its slot.
constexpr petal::Vec2 kDeletedDiamond{200000.0f, 200000.0f};

constexpr const char* kBurstFile = "HandChange_Particle.plist";
constexpr petal::Vec2 kBurstPlace{384.0f, 512.0f};
constexpr int kBurstZ = 100;

constexpr float kBounceSeconds = 0.1f;
constexpr float kRotateStep = 2.0f;   // degrees, clockwise
constexpr float kZoomStep = 0.05f;    // plain factor
constexpr float kZoomLargest = 2.0f;  // of s
constexpr float kZoomSmallest = 0.5f;

constexpr const char* kCompliments[5] = {"Wow gorgeous.ogg", "Wow that's superb.ogg",
                                         "Good one.ogg", "Wow that looks nice.ogg",
                                         "That looks beautiful.ogg"};

// Gives 0 for a null sender or one that is not a node; list items are numbered from 1, so 0
// belongs to none of them.
int tagOf(petal::Ref* sender) {
    const auto* node = dynamic_cast<petal::Node*>(sender);
    return node != nullptr ? node->tag() : 0;
}

}  // namespace

// ---- Lists -------------------------------------------------------------------------------------

void Phase2::remove_all_scrollview() {
    // Resetting the whole record also drops the item and menu pointers, which would otherwise
    // outlive the view that held them.
    for (ShownList& shown : lists_) {
        if (shown.view != nullptr) {
            removeChild(shown.view, true);
        }
        shown = ShownList{};
    }
}

// Shared builder of the five lists: the row of kLists gives the layout, `action` the handler that
// all items of the list call, telling them apart by tag. `tab` is not checked and must lie in
// 1..kTabs.
void Phase2::buildList(int tab, void (Phase2::*action)(petal::Ref*)) {
    const ListSpec& listLayout = kLists[tab - 1];
    const ZukWindow& w = window();
    // Clearing first means that at most one list exists at a time, whichever tab was open before.
    remove_all_scrollview();
    ShownList& shown = lists_[static_cast<size_t>(tab - 1)];
    shown.view = petal::ScrollView::create({kListView.width * w.sx, kListView.height * w.sy});
    shown.view->setContentSize({kListView.width * w.sx, listLayout.contentHeight * w.sy});
    shown.view->setPosition({listLayout.x * w.sx, kListY * w.sy});
    shown.view->setDirection(petal::ScrollDirection::Vertical);
    addChild(shown.view, 0);
    if (listLayout.voice != nullptr) {
        ZukSound::playEffect(listLayout.voice);
    }
    for (int i = 1; i <= listLayout.items; ++i) {
        const std::string picture = ZukNumberedFile(listLayout.picture, i);
        petal::MenuItemImage* item =
            petal::MenuItemImage::create(picture, picture, petal::menuHandler(this, action));
        item->setScale(listLayout.itemScale * w.s);
        item->setTag(i);
        // Item 1 has offset 0. Item 3 of the colours has 200, so it flies from -1800 to 260,
        // before window scaling.
        const float offset = listLayout.step * static_cast<float>(i - 1);
        // Each item gets a menu of its own, placed in the scrolled container, so that the menu can
        // be moved while the item's own scale stays free for bounce().
        ZukBeganMenu2* menu =
            ZukBeganMenu2::btnAdd(shown.view->container(), listLayout.itemX * w.sx,
                                  (listLayout.startY + offset) * w.sy, {item});
        menu->runAction(petal::MoveTo::create(
            kFlyInSeconds, {listLayout.itemX * w.sx, (kFinalY + offset) * w.sy}));
        // Slots are indexed by tag, leaving slot 0 unused, so kListSlots has to exceed the longest
        // list's 41 items.
        shown.items[static_cast<size_t>(i)] = item;
        shown.menus[static_cast<size_t>(i)] = menu;
    }
}

void Phase2::create_nail_color_scroll() {
    buildList(kColors, &Phase2::set_nail_color);
}
void Phase2::create_nail_up_color_scroll() {
    buildList(kUpColors, &Phase2::set_nail_up_color);
}
void Phase2::create_nail_pattern_scroll() {
    buildList(kPatterns, &Phase2::set_nail_pattern);
}
void Phase2::create_nail_up_pattern_scroll() {
    buildList(kUpPatterns, &Phase2::set_nail_up_pattern);
}
void Phase2::create_nail_diamond_scroll() {
    buildList(kDiamonds, &Phase2::set_nail_diamond);
}

// Null also for a valid tab whose list is not the one on show, since remove_all_scrollview()
// clears every record.
petal::ScrollView* Phase2::list(int tab) const {
    return tab >= 1 && tab <= kTabs ? lists_[static_cast<size_t>(tab - 1)].view : nullptr;
}

petal::MenuItemImage* Phase2::listItem(int tab, int tag) const {
    // Slot 0 holds no item, hence the lower bound of 1 for the tag.
    if (tab < 1 || tab > kTabs || tag < 1 || tag >= kListSlots) {
        return nullptr;
    }
    return lists_[static_cast<size_t>(tab - 1)].items[static_cast<size_t>(tag)];
}

// ---- Choices -----------------------------------------------------------------------------------

void Phase2::bounce(petal::Node* item, float peak, float rest) {
    // The handlers pass the result of a cast, which is null when the sender is not a node.
    if (item == nullptr) {
        return;
    }
    const float s = window().s;
    // A quick second tap would otherwise leave two scalings running on the item at once, pulling
    // it to different sizes.
    item->stopAllActions();
    item->runAction(petal::Sequence::create({petal::ScaleTo::create(kBounceSeconds, peak * s),
                                             petal::ScaleTo::create(kBounceSeconds, rest * s)}));
}

void Phase2::burst() {
    petal::ParticleSystem* particles = petal::ParticleSystem::create(kBurstFile);
    // The burst is decoration only: without its file the choice still goes through.
    if (particles == nullptr) {
        petal::logWarning(kTag, "%s cannot be loaded: no burst", kBurstFile);
        return;
    }
    particles->setScale(window().s);
    particles->setPosition(kBurstPlace);
    addChild(particles, kBurstZ);
    lastBurst_ = particles;
}

void Phase2::clearPaint() {
    // Paint can show from two places, the canvas and the sprite of the earlier painting. Both have
    // to go, or the nail would still look painted after clearing.
    if (canvas_ != nullptr) {
        canvas_->clear(0.0f, 0.0f, 0.0f, 0.0f);
    }
    earlierPainting_->setVisible(false);
}

// Common path of both palettes; `up` only selects the colour table. A tag outside 1..31 is
// remembered but changes neither brush nor paint.
void Phase2::chooseColor(petal::Ref* sender, bool up) {
    const int t = tagOf(sender);
    hideEditPanel();
    ZukClick({.stopsEffectsFirst = false});
    bounce(dynamic_cast<petal::Node*>(sender), 1.1f, 1.0f);
    // Tested after the click and the bounce, so a repeated tap still answers the finger but does
    // no work. The pattern and diamond handlers share this same lastChoice_.
    if (t == lastChoice_) {
        return;
    }
    lastChoice_ = t;
    if (t >= 1 && t <= static_cast<int>(kNailColors.size())) {
        StrokeKit kit = strokeKit();
        brushTool_.dress(kit, (up ? kUpNailColors : kNailColors)[static_cast<size_t>(t - 1)]);
    } else if (t == kClearPaint) {
        clearPaint();
    }
}

void Phase2::set_nail_color(petal::Ref* sender) {
    chooseColor(sender, false);
}

void Phase2::set_nail_up_color(petal::Ref* sender) {
    chooseColor(sender, true);
}

// Common path of both pattern lists; `up` selects the layer, the picture family, the tag meaning
// none and the function that receives the choice.
void Phase2::choosePattern(petal::Ref* sender, bool up) {
    const int t = tagOf(sender);
    const int none = up ? kNoUpPattern : kNoPattern;
    hideEditPanel();
    ZukClick(kZukButtonClick);
    // Every fourth pattern earns a compliment: 4, 8, up to 40, or up to 16 in the up list. This
    // comes before the repeat test, so tapping the same one again is praised again.
    if (t != none && t % 4 == 0) {
        appreciation_sound();
    }
    // Rests at 0.7 because both pattern rows of kLists have that item scale.
    bounce(dynamic_cast<petal::Node*>(sender), 0.8f, 0.7f);
    if (t == lastChoice_) {
        return;
    }
    lastChoice_ = t;
    burst();
    petal::Sprite* layer = up ? upPattern_ : pattern_;
    // The none item is passed on as 0, so the receiver need not know that it is tag 41 in one list
    // and 17 in the other.
    const int stored = t == none ? 0 : t;
    if (up) {
        chooseUpPatternForPaintFinger(stored);
    } else {
        choosePatternForPaintFinger(stored);
    }
    // Choosing none only hides the layer; its old texture stays set until another pattern replaces
    // it.
    layer->setVisible(stored != 0);
    if (stored != 0) {
        // The layer keeps its size: every picture of the family has the same one.
        layer->setTexture(petal::Sprite::createWithFile(
                              ZukNumberedFile(up ? kUpPatternPicture : kPatternPicture, t))
                              ->texture());
    }
}

void Phase2::set_nail_pattern(petal::Ref* sender) {
    choosePattern(sender, false);
}

void Phase2::set_nail_up_pattern(petal::Ref* sender) {
    choosePattern(sender, true);
}

void Phase2::set_nail_diamond(petal::Ref* sender) {
    const int t = tagOf(sender);
    // The limit applies to placing only: the remove item must work with all slots taken, as it is
    // what empties them.
    const bool full = t != kRemoveDiamonds && diamondCount_ >= kMaxDiamonds;
    if (!full) {
        hideEditPanel();
    }
    ZukClick(kZukButtonClick);
    bounce(dynamic_cast<petal::Node*>(sender), 1.1f, 1.0f);
    // Leaves before lastChoice_ is set, so a refused diamond does not count as chosen. The edit
    // panel also stays as it was, though the tap still clicks and bounces.
    if (full) {
        petal::logInfo(kTag, "room for %d diamonds only: diamond %d not placed", kMaxDiamonds, t);
        return;
    }
    // The remove item needs its own test here, as its tag 28 is a multiple of four and would be
    // praised too.
    if (t != kRemoveDiamonds && t % 4 == 0) {
        appreciation_sound();
    }
    // A tap whose tag is still in lastChoice_ places nothing, so one diamond tapped twice in a row
    // is added once.
    if (t == lastChoice_) {
        return;
    }
    lastChoice_ = t;
    burst();
    if (t == kRemoveDiamonds) {
        removeAllDiamonds();
    } else {
        addDiamond(t);
    }
}

// The caller must have checked for room, since the slot is not tested here. Slots run from 1: with
// two diamonds placed, the next goes to slot 3 and becomes the selected one, so the edit panel's
// buttons act on it at once.
void Phase2::addDiamond(int tag) {
    petal::Sprite* piece = petal::Sprite::createWithFile(ZukNumberedFile(kDiamondPicture, tag));
    piece->setScale(window().s);
    piece->setPosition(kNewDiamond);
    piece->setTag(tag);
    addChild(piece, kDiamondZ);
    ++diamondCount_;
    diamonds_[static_cast<size_t>(diamondCount_)] = piece;
    selectedDiamond_ = diamondCount_;
    ZukImage::changeImage(preview_, ZukNumberedFile(kPreviewPicture, tag).c_str());
}

void Phase2::removeAllDiamonds() {
    // Covers diamonds parked by the delete button too, as they still hold slots within the count.
    // The count is reset only after the loop, which depends on it.
    for (int i = 1; i <= diamondCount_; ++i) {
        removeChild(diamonds_[static_cast<size_t>(i)], true);
        diamonds_[static_cast<size_t>(i)] = nullptr;
    }
    diamondCount_ = 0;
    // Slot 0 is never filled, so 0 means that no diamond is selected.
    selectedDiamond_ = 0;
}

void Phase2::appreciation_sound() {
    // The remainder gives 0..4, one index for each of the five sounds; the divisor has to follow
    // the length of kCompliments.
    ZukSound::playEffect(kCompliments[petal::RandomSource::shared().nextRand() % 5]);
}

// ---- Edit panel --------------------------------------------------------------------------------

void Phase2::fetchStickerActionTag(petal::Ref* sender) {
    ZukClick({.stopsEffectsFirst = false});
    petal::Sprite* piece = diamond(selectedDiamond_);
    // With no diamond selected, the button clicks and does nothing more.
    if (piece == nullptr) {
        return;
    }
    const float s = window().s;
    switch (tagOf(sender)) {
        case kRotate:
            // The angle adds up without wrapping: 180 taps make a full turn and leave the rotation
            // at 360, not 0.
            piece->setRotation(piece->rotation() + kRotateStep);
            break;
        case kZoomIn:
            // The limit grows with s but the step does not: from scale s to the limit takes about
            // 20 taps when s is 1 and about 40 when s is 2.
            piece->setScale(piece->scaleX() >= kZoomLargest * s ? kZoomLargest * s
                                                                : piece->scaleX() + kZoomStep);
            break;
        case kZoomOut:
            // Mirrors zooming in with a floor of half of s, so a new diamond reaches it after
            // about 10 taps when s is 1.
            piece->setScale(piece->scaleX() <= kZoomSmallest * s ? kZoomSmallest * s
                                                                 : piece->scaleX() - kZoomStep);
            break;
        case kRotateBack:
            piece->setRotation(piece->rotation() - kRotateStep);
            break;
        case kDelete:
            // The piece is moved away, not removed, so the slots of the other diamonds keep their
            // numbers. It still counts towards kMaxDiamonds until removeAllDiamonds() empties the
            // slots.
            piece->setPosition(kDeletedDiamond);
            hideEditPanel();
            break;
        default:
            break;
    }
}
