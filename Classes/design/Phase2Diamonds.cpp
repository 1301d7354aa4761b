// Phase2's diamonds: the diamond list's choice places one or removes them all, and the edit
// panel's buttons turn, zoom and delete the selected one.
#include <cstdint>
#include <string>
#include <vector>

#include "design/Phase2.h"
#include "design/Phase2Tables.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukImage.h"
#include "petal/log.h"
#include "petal/ref_ptr.h"
#include "petal/sprite.h"
#include "petal/texture.h"

namespace {

// Places, removes and edits the diamonds, which sit in diamonds_ from slot 1 up to diamondCount_,
// with selectedDiamond_ naming the slot being edited. Each change first pushes an undo step that
// captures the state it is about to alter. The restore functions rely on steps being undone newest
// first, so that the slots are again as the step left them.
constexpr const char* kTag = "Phase2";

constexpr petal::Vec2 kNewDiamond{400.0f, 500.0f};
constexpr int kDiamondZ = 2;
// Deleting parks the sprite far outside the screen instead of removing it. It keeps its slot and
// still counts in diamondCount_, so the slots stay without gaps.
constexpr petal::Vec2 kDeletedDiamond{200000.0f, 200000.0f};

constexpr float kRotateStep = 2.0f;   // degrees, clockwise
constexpr float kZoomStep = 0.05f;    // plain factor
constexpr float kZoomLargest = 2.0f;  // of s
constexpr float kZoomSmallest = 0.5f;

}  // namespace

// ---- Placing and removing ----------------------------------------------------------------------

void Phase2::set_nail_diamond(petal::Ref* sender) {
    const int t = tagOf(sender);
    // Removing all is exempt from the limit, as it must work when every place is taken.
    const bool full = t != kPhase2RemoveDiamonds && diamondCount_ >= kMaxDiamonds;
    if (!full) {
        hideEditPanel();
    }
    ZukClick(kZukButtonClick);
    bounce(dynamic_cast<petal::Node*>(sender), 1.1f, 1.0f);
    // Leaves before lastChoice_ is set, so the same diamond can still be chosen once there is
    // room.
    if (full) {
        petal::logInfo(kTag, "room for %d diamonds only: diamond %d not placed", kMaxDiamonds, t);
        return;
    }
    // The remove item's tag, 28, is itself a multiple of 4, hence the separate test; diamonds 4, 8
    // and on to 24 earn the compliment.
    if (t != kPhase2RemoveDiamonds && t % 4 == 0) {
        appreciation_sound();
    }
    if (t == lastChoice_) {
        return;
    }
    lastChoice_ = t;
    burst();
    if (t == kPhase2RemoveDiamonds) {
        removeAllDiamonds();
    } else {
        addDiamond(t);
    }
}

void Phase2::addDiamond(int tag) {
    pushStep({.patches = {},
              .restore = [this, selected = selectedDiamond_,
                          preview = petal::RefPtr<petal::Texture>(preview_->texture())] {
                  if (diamondCount_ <= 0) {
                      return;
                  }
                  // The panel must not stay open on a diamond that is about to go.
                  if (selectedDiamond_ == diamondCount_) {
                      hideEditPanel();
                  }
                  // Later steps have been undone by now, so the last slot holds the diamond this
                  // step added and its index need not be captured.
                  removeChild(diamonds_[static_cast<size_t>(diamondCount_)], true);
                  diamonds_[static_cast<size_t>(diamondCount_)] = nullptr;
                  --diamondCount_;
                  selectedDiamond_ = selected;
                  preview_->setTexture(preview.get());
              }});
    petal::Sprite* piece =
        petal::Sprite::createWithFile(ZukNumberedFile(kPhase2DiamondPicture, tag));
    piece->setScale(window().s);
    piece->setPosition(kNewDiamond);
    piece->setTag(tag);
    addChild(piece, kDiamondZ);
    // Counting up first puts the first diamond in slot 1 and the last allowed one in slot
    // kMaxDiamonds, so the array needs one place more than that.
    ++diamondCount_;
    diamonds_[static_cast<size_t>(diamondCount_)] = piece;
    selectedDiamond_ = diamondCount_;
    ZukImage::changeImage(preview_, ZukNumberedFile(kPhase2PreviewPicture, tag).c_str());
}

// The step keeps every diamond as it lies, with its place in the layer's drawing order.
void Phase2::removeAllDiamonds() {
    struct Kept {
        // Holds the sprite after the layer drops it; its position, scale and rotation come back
        // with it.
        petal::RefPtr<petal::Sprite> piece;
        int index;
        int z;
    };
    std::vector<Kept> kept;
    // Walks the children rather than the slots, so `kept` is in drawing order and adding the
    // pieces back in turn restores how those of equal z overlap.
    for (petal::Node* child : children()) {
        for (int i = 1; i <= diamondCount_; ++i) {
            if (diamonds_[static_cast<size_t>(i)] == child) {
                kept.push_back({petal::RefPtr<petal::Sprite>(diamonds_[static_cast<size_t>(i)]), i,
                                child->zOrder()});
            }
        }
    }
    pushStep({.patches = {},
              .restore = [this, kept = std::move(kept), count = diamondCount_,
                          selected = selectedDiamond_] {
                  for (const Kept& k : kept) {
                      addChild(k.piece.get(), k.z);
                      diamonds_[static_cast<size_t>(k.index)] = k.piece.get();
                  }
                  diamondCount_ = count;
                  selectedDiamond_ = selected;
              }});
    // Runs after the push, whose captures need the slots, count and selection intact.
    for (int i = 1; i <= diamondCount_; ++i) {
        removeChild(diamonds_[static_cast<size_t>(i)], true);
        diamonds_[static_cast<size_t>(i)] = nullptr;
    }
    diamondCount_ = 0;
    selectedDiamond_ = 0;
}

// ---- Edit panel --------------------------------------------------------------------------------

void Phase2::fetchStickerActionTag(petal::Ref* sender) {
    ZukClick({.stopsEffectsFirst = false});
    petal::Sprite* piece = diamond(selectedDiamond_);
    if (piece == nullptr) {
        return;
    }
    const float s = window().s;
    const int tag = tagOf(sender);
    if (tag >= kRotate && tag <= kDelete) {
        // Presses of one button on one diamond in a row are one step.
        const auto key = static_cast<uint64_t>(selectedDiamond_) << 8 | static_cast<uint64_t>(tag);
        // The key holds the slot above the low 8 bits and the button's tag in them: tag 2 on
        // diamond 3 gives 3 * 256 + 2 = 770. It can't be 0, which would mean "never merge".
        pushStep({.patches = {}, .restore = diamondRestorer(selectedDiamond_), .key = key});
    }
    switch (tag) {
        case kRotate:
            piece->setRotation(piece->rotation() + kRotateStep);
            break;
        case kZoomIn:
            // The limits scale with s but the step does not: with s = 2 a piece at 3 goes to 3.05,
            // and one at 4 stays at 4.
            piece->setScale(piece->scaleX() >= kZoomLargest * s ? kZoomLargest * s
                                                                : piece->scaleX() + kZoomStep);
            break;
        case kZoomOut:
            piece->setScale(piece->scaleX() <= kZoomSmallest * s ? kZoomSmallest * s
                                                                 : piece->scaleX() - kZoomStep);
            break;
        case kRotateBack:
            piece->setRotation(piece->rotation() - kRotateStep);
            break;
        case kDelete:
            piece->setPosition(kDeletedDiamond);
            hideEditPanel();
            break;
        default:
            break;
    }
}
