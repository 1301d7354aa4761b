/*
 * Lays out, shows and pages the thumbnails of a panel shared by five kinds of choice. A constant
 * table gives each kind its pictures, scale and page size, and pages and places are computed from
 * a thumbnail's 1-based number. attach must come first, since create adds sprites to the stored
 * layer and scales them by the stored factors; an opening is then park, placeFrame and open, in
 * that order. Turning a page changes scales but not positions, so thumbnails of other pages wait
 * in place at scale 0.
 */
#include "design/OptionPanels.h"

#include <cstdio>

#include "petal/action_ease.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/layer.h"
#include "petal/menu.h"
#include "petal/menu_item.h"
#include "petal/sprite.h"

namespace {

// By kind, in the bottom buttons' order.
constexpr PanelKindSpec kKinds[kPanelKinds] = {
    {"Thumb_background-%d.png", 5, 1.0f, 0.0f, 3, 2, true},
    {"hand_thumb_%d.png", 4, 1.0f, 0.0f, 3, 2, true},
    {"nail_thumb_%d.png", 12, 0.7f, 50.0f, 6, 2, true},
    {"ring_thumb_%d.png", 39, 1.0f, 0.0f, 5, 8, false},
    {"thumb_radimate-nail-%d.png", 16, 1.0f, 0.0f, 4, 4, false},
};

// Places in the frame by the thumbnail's slot on its page.
constexpr float kThreeSlotsY[3] = {798.0f, 620.0f, 434.0f};
constexpr petal::Vec2 kNailSlots[6] = {{140.0f, 868.0f}, {130.0f, 774.0f}, {125.0f, 671.0f},
                                       {124.0f, 571.0f}, {136.0f, 487.0f}, {136.0f, 400.0f}};
constexpr float kNailPageTwoDrop = 20.0f;
constexpr float kRingSlotsY[5] = {819.0f, 719.0f, 619.0f, 519.0f, 419.0f};
constexpr float kReadyNailSlotsY[4] = {819.0f, 681.0f, 563.0f, 410.0f};
constexpr float kThreeSlotsX = 125.0f;
constexpr float kListX = 127.0f;

int index(PanelKind kind) {
    return static_cast<int>(kind) - 1;
}

}  // namespace

const PanelKindSpec& panelKindSpec(PanelKind kind) {
    return kKinds[index(kind)];
}

// Integer division fills the pages in order: with 5 rings a page, thumbnail 5 gives 4 / 5 + 1 = 1,
// thumbnail 6 gives page 2, and thumbnail 39 gives 38 / 5 + 1 = 8, the last page.
int panelPageOf(PanelKind kind, int k) {
    return (k - 1) / panelKindSpec(kind).perPage + 1;
}

petal::Vec2 panelThumbnailPlace(PanelKind kind, int k) {
    const int slot = (k - 1) % panelKindSpec(kind).perPage;
    switch (kind) {
        case PanelKind::Background:
        case PanelKind::Hand:
            return {kThreeSlotsX, kThreeSlotsY[slot]};
        case PanelKind::Nail: {
            const petal::Vec2 place = kNailSlots[slot];
            // Thumbnail 7 reuses slot 0, so it lands at (140, 868 - 20) = (140, 848).
            return {place.x, place.y - (k > 6 ? kNailPageTwoDrop : 0.0f)};
        }
        case PanelKind::Ring:
            return {kListX, kRingSlotsY[slot]};
        case PanelKind::ReadyNail:
            // By slot alone, thumbnail 10 would be at y 681, 13 at 819 and 14 at 681; they are set
            // at 692, 839 and 712 instead.
            switch (k) {
                case 10:
                    return {kListX, 692.0f};
                case 13:
                    return {kListX, 839.0f};
                case 14:
                    return {kListX, 712.0f};
                default:
                    return {kListX, kReadyNailSlotsY[slot]};
            }
    }
    return {};
}

void OptionPanels::attach(petal::Layer* layer, const PanelChrome& chrome, float sx, float sy) {
    layer_ = layer;
    chrome_ = chrome;
    sx_ = sx;
    sy_ = sy;
    chrome_.frame->setPosition(kParked);
    chrome_.upMenu->setPosition(kParked);
    chrome_.downMenu->setPosition(kParked);
}

std::vector<petal::Sprite*>& OptionPanels::thumbnails(PanelKind kind) {
    return thumbnails_[static_cast<size_t>(index(kind))];
}

const std::vector<petal::Sprite*>& OptionPanels::thumbnails(PanelKind kind) const {
    return thumbnails_[static_cast<size_t>(index(kind))];
}

petal::Vec2 OptionPanels::shownScale(PanelKind kind) const {
    const float factor = panelKindSpec(kind).shownScale;
    return {factor * sx_, factor * sy_};
}

void OptionPanels::showScale(petal::Sprite* thumb, PanelKind kind, float factor) {
    const petal::Vec2 shown = shownScale(kind);
    thumb->setScaleX(shown.x * factor);
    thumb->setScaleY(shown.y * factor);
}

// Needs attach first, for the layer and the window factors. The thumbnails of every page start at
// full shown scale; open decides later which of them go to 0.
void OptionPanels::create(PanelKind kind) {
    const PanelKindSpec& kindInfo = panelKindSpec(kind);
    std::vector<petal::Sprite*>& thumbs = thumbnails(kind);
    thumbs.clear();
    thumbs.reserve(static_cast<size_t>(kindInfo.count));
    for (int k = 1; k <= kindInfo.count; ++k) {
        char file[48];
        std::snprintf(file, sizeof file, kindInfo.pictureFormat, k);
        petal::Sprite* thumb = petal::Sprite::createWithFile(file);
        showScale(thumb, kind, 1.0f);
        thumb->setRotation(kindInfo.rotation);
        thumb->setPosition(kParked);
        layer_->addChild(thumb, kThumbnailZ);
        // List order is the numbering: thumbnail k sits at index k - 1, which hitThumbnail and
        // thumbnail rely on.
        thumbs.push_back(thumb);
    }
}

void OptionPanels::park(PanelKind kind) {
    for (petal::Sprite* thumb : thumbnails(kind)) {
        // A page animation or a tap's bounce still running would otherwise go on changing the
        // scale after open has set it.
        thumb->stopAllActions();
        thumb->setPosition(kParked);
    }
}

void OptionPanels::placeFrame() {
    chrome_.frame->stopAllActions();
    chrome_.upMenu->stopAllActions();
    chrome_.downMenu->stopAllActions();
    chrome_.frame->setPosition(kFramePlace);
    chrome_.upMenu->setPosition(kUpArrowPlace);
    chrome_.downMenu->setPosition(kDownArrowPlace);
}

void OptionPanels::setArrow(bool up, bool active) {
    (up ? chrome_.upItem : chrome_.downItem)->setOpacity(active ? kActiveOpacity : kDimmedOpacity);
    (up ? chrome_.upMenu : chrome_.downMenu)->setEnabled(active);
}

void OptionPanels::setArrows(bool upActive, bool downActive) {
    setArrow(true, upActive);
    setArrow(false, downActive);
}

bool OptionPanels::isUpActive() const {
    return chrome_.upMenu->isEnabled() && chrome_.upItem->opacity() == kActiveOpacity;
}

bool OptionPanels::isDownActive() const {
    return chrome_.downMenu->isEnabled() && chrome_.downItem->opacity() == kActiveOpacity;
}

void OptionPanels::open(PanelKind kind) {
    const PanelKindSpec& kindInfo = panelKindSpec(kind);
    std::vector<petal::Sprite*>& thumbs = thumbnails(kind);
    for (petal::Sprite* thumb : thumbs) {
        // Resets whatever scale the last visit left. Animated kinds start full and have page 2
        // zeroed below; the others start at 0 and showPageAtOnce brings up page 1.
        showScale(thumb, kind, kindInfo.animated ? 1.0f : 0.0f);
    }
    for (petal::Node* arrow :
         {static_cast<petal::Node*>(chrome_.upItem), static_cast<petal::Node*>(chrome_.upMenu),
          static_cast<petal::Node*>(chrome_.downItem),
          static_cast<petal::Node*>(chrome_.downMenu)}) {
        arrow->stopAllActions();
    }
    setArrows(true, false);
    for (int k = 1; k <= static_cast<int>(thumbs.size()); ++k) {
        petal::Sprite* thumb = thumbs[static_cast<size_t>(k - 1)];
        thumb->setPosition(panelThumbnailPlace(kind, k));
        if (kindInfo.animated && panelPageOf(kind, k) > 1) {
            showScale(thumb, kind, 0.0f);
        }
        if (kind == PanelKind::Ring) {
            // Stored before a drag can move the thumbnail, so that a drop can return it here.
            ringHomes_[static_cast<size_t>(k - 1)] = thumb->position();
        }
    }
    if (!kindInfo.animated) {
        showPageAtOnce(kind, 1);
    }
}

void OptionPanels::showPageAtOnce(PanelKind kind, int page) {
    // Any kind but Ring writes the ready-made counter, so only these two kinds may come here; open
    // and turnPage keep to that by testing animated.
    int& shown = kind == PanelKind::Ring ? ringPage_ : readyNailPage_;
    shown = page;
    const std::vector<petal::Sprite*>& thumbs = thumbnails(kind);
    for (int k = 1; k <= static_cast<int>(thumbs.size()); ++k) {
        showScale(thumbs[static_cast<size_t>(k - 1)], kind,
                  panelPageOf(kind, k) == page ? 1.0f : 0.0f);
    }
}

// The two pages take turns: the old one shrinks for 0.3 s while the new one waits, then the new
// one grows for another 0.3 s. Paging up through the backgrounds shrinks thumbnails 1 to 3 and
// brings up 4 and 5.
void OptionPanels::animatePages(PanelKind kind, int shrinking, int growing) {
    const petal::Vec2 shown = shownScale(kind);
    const std::vector<petal::Sprite*>& thumbs = thumbnails(kind);
    for (int k = 1; k <= static_cast<int>(thumbs.size()); ++k) {
        petal::Sprite* thumb = thumbs[static_cast<size_t>(k - 1)];
        const int page = panelPageOf(kind, k);
        if (page == shrinking) {
            thumb->stopAllActions();
            thumb->runAction(
                petal::EasedAction::createBackIn(petal::ScaleTo::create(kPagingSeconds, 0.0f)));
        } else if (page == growing) {
            // Pressing the arrow back midway finds old actions on both pages; stopping them keeps
            // two scalings from pulling on one thumbnail.
            thumb->stopAllActions();
            thumb->runAction(
                petal::Sequence::create({petal::DelayTime::create(kPagingSeconds),
                                         petal::EasedAction::createBackOut(petal::ScaleTo::createXY(
                                             kPagingSeconds, shown.x, shown.y))}));
        }
    }
}

void OptionPanels::pageUp(PanelKind kind) {
    turnPage(kind, true);
}

void OptionPanels::pageDown(PanelKind kind) {
    turnPage(kind, false);
}

void OptionPanels::turnPage(PanelKind kind, bool up) {
    const PanelKindSpec& kindInfo = panelKindSpec(kind);
    if (kindInfo.animated) {
        // With two pages, going up must end on page 2 and going down on page 1, so the direction
        // alone gives both pages and both arrow states.
        setArrows(!up, up);
        animatePages(kind, up ? 1 : 2, up ? 2 : 1);
        return;
    }
    const int page = (kind == PanelKind::Ring ? ringPage_ : readyNailPage_) + (up ? 1 : -1);
    if (page < 1 || page > kindInfo.pages) {
        return;  // the dimmed arrow takes no taps; no page lies beyond the ends
    }
    // The arrow back becomes active; the one pressed dims only at the last page its way.
    setArrow(!up, true);
    showPageAtOnce(kind, page);
    // Rings going up from page 7 reach 8, equal to pages, and the up arrow dims; from 6 to 7 both
    // arrows stay active.
    if (page == (up ? kindInfo.pages : 1)) {
        setArrow(up, false);
    }
}

// Parked thumbnails are far from every touch, so callers may test a closed kind and get 0. Where
// boxes overlap the lowest number wins, whichever is drawn on top.
int OptionPanels::hitThumbnail(PanelKind kind, petal::Vec2 point) const {
    const std::vector<petal::Sprite*>& thumbs = thumbnails(kind);
    for (size_t i = 0; i < thumbs.size(); ++i) {
        if (thumbs[i]->boundingBox().containsPoint(point)) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

petal::Sprite* OptionPanels::thumbnail(PanelKind kind, int k) const {
    const std::vector<petal::Sprite*>& thumbs = thumbnails(kind);
    return k >= 1 && k <= static_cast<int>(thumbs.size()) ? thumbs[static_cast<size_t>(k - 1)]
                                                          : nullptr;
}

petal::Vec2 OptionPanels::ringHome(int j) const {
    return j >= 1 && j <= static_cast<int>(ringHomes_.size())
               ? ringHomes_[static_cast<size_t>(j - 1)]
               : kParked;
}

void OptionPanels::setAllVisible(bool visible) {
    chrome_.frame->setVisible(visible);
    chrome_.upMenu->setVisible(visible);
    chrome_.downMenu->setVisible(visible);
    for (const std::vector<petal::Sprite*>& thumbs : thumbnails_) {
        for (petal::Sprite* thumb : thumbs) {
            thumb->setVisible(visible);
        }
    }
}
