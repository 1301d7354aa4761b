// Phase2's colour and pattern choices: what a tap on an item of the first four lists does to the
// brush and the nail, with the bounce, the burst and the compliments that go with it.
#include <string>
#include <utility>

#include "design/Phase2.h"
#include "design/Phase2Tables.h"
#include "helpers/ZukClick.h"
#include "helpers/ZukSound.h"
#include "petal/actions_compound.h"
#include "petal/actions_interval.h"
#include "petal/log.h"
#include "petal/particle_system.h"
#include "petal/random_source.h"
#include "petal/ref_ptr.h"
#include "petal/render_texture.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "state/NailDesignEvents.h"
#include "state/NailDesignState.h"

namespace {

// Turns a tap on a colour or pattern item into a newly dressed brush, cleared paint or a changed
// pattern layer. The plain and "up" handlers differ only in a flag that picks the table or layer
// inside one shared function. A tap gets its click and bounce first, then is compared with
// lastChoice_, so repeating a choice has no effect on brush or nail. Clearing paint and changing a
// pattern each push an undo step; dressing the brush pushes none.
constexpr const char* kTag = "Phase2";

constexpr const char* kBurstFile = "HandChange_Particle.plist";
constexpr petal::Vec2 kBurstPlace{384.0f, 512.0f};
constexpr int kBurstZ = 100;

constexpr float kBounceSeconds = 0.1f;

}  // namespace

// ---- What every choice does --------------------------------------------------------------------

int Phase2::tagOf(petal::Ref* sender) {
    // A null sender, or one that is not a node, fails the cast and gives 0, a tag no list item has
    // because items count from 1.
    const auto* node = dynamic_cast<petal::Node*>(sender);
    return node != nullptr ? node->tag() : 0;
}

// `peak` and `rest` are multiples of the window's s. `rest` has to equal the item's scale in its
// list, or the item would stay resized after the tap: pattern items lie at 0.7 and go to 0.8 and
// back.
void Phase2::bounce(petal::Node* item, float peak, float rest) {
    if (item == nullptr) {
        return;
    }
    const float s = window().s;
    // Ends a bounce still running, so that two scalings don't compete. The list's fly-in goes on,
    // since it runs on the item's menu and not on the item.
    item->stopAllActions();
    item->runAction(petal::Sequence::create({petal::ScaleTo::create(kBounceSeconds, peak * s),
                                             petal::ScaleTo::create(kBounceSeconds, rest * s)}));
}

void Phase2::burst() {
    petal::ParticleSystem* particles = petal::ParticleSystem::create(kBurstFile);
    // A missing particle file costs only the effect; the caller's choice still goes through.
    if (particles == nullptr) {
        petal::logWarning(kTag, "%s cannot be loaded: no burst", kBurstFile);
        return;
    }
    particles->setScale(window().s);
    particles->setPosition(kBurstPlace);
    addChild(particles, kBurstZ);
    lastBurst_ = particles;
}

// ---- Colours -----------------------------------------------------------------------------------

// Only what the canvas holds is kept for the step: the rest of it was clear already.
void Phase2::clearPaint() {
    finishGesture();
    // Read before the painting is hidden below, because undo may show it again only if it was
    // visible.
    const bool paintingShown = earlierPainting_->isVisible();
    UndoStep step;
    if (canvas_ != nullptr) {
        const petal::Texture::TexelRect content = canvas_->texture()->contentRect();
        recorder_.begin();
        // The area has to be handed to the recorder before the clear, while the canvas still holds
        // the pixels that undo must bring back.
        recorder_.reach({{static_cast<float>(content.x), static_cast<float>(content.y)},
                         {static_cast<float>(content.width), static_cast<float>(content.height)}});
        canvas_->clear(0.0f, 0.0f, 0.0f, 0.0f);
        step.patches = recorder_.end();
    }
    earlierPainting_->setVisible(false);
    if (paintingShown) {
        step.restore = [this] { earlierPainting_->setVisible(true); };
    }
    // With no patches and no restore function the step is empty, and UndoStack::push ignores it.
    pushStep(std::move(step));
}

void Phase2::chooseColor(petal::Ref* sender, bool up) {
    const int t = tagOf(sender);
    hideEditPanel();
    ZukClick({.stopsEffectsFirst = false});
    bounce(dynamic_cast<petal::Node*>(sender), 1.1f, 1.0f);
    if (t == lastChoice_) {
        return;
    }
    lastChoice_ = t;
    // Tags start at 1 and the palettes at 0, so tag 7 takes entry 6: {231, 2, 2} from the plain
    // palette, {192, 74, 75} from the up one.
    if (t >= 1 && t <= static_cast<int>(kPhase2Colors.size())) {
        StrokeKit kit = strokeKit();
        brushTool_.dress(kit, (up ? kPhase2UpColors : kPhase2Colors)[static_cast<size_t>(t - 1)]);
    } else if (t == kPhase2ClearPaint) {
        clearPaint();
    }
}

void Phase2::set_nail_color(petal::Ref* sender) {
    chooseColor(sender, false);
}

void Phase2::set_nail_up_color(petal::Ref* sender) {
    chooseColor(sender, true);
}

// ---- Patterns ----------------------------------------------------------------------------------

void Phase2::choosePattern(petal::Ref* sender, bool up) {
    const int t = tagOf(sender);
    const int none = up ? kPhase2NoUpPattern : kPhase2NoPattern;
    hideEditPanel();
    ZukClick(kZukButtonClick);
    // Patterns 4, 8, 12 and so on earn a compliment. This comes ahead of the repeat check, so
    // tapping the same one again plays a compliment again.
    if (t != none && t % 4 == 0) {
        appreciation_sound();
    }
    bounce(dynamic_cast<petal::Node*>(sender), 0.8f, 0.7f);
    if (t == lastChoice_) {
        return;
    }
    lastChoice_ = t;
    burst();
    petal::Sprite* layer = up ? upPattern_ : pattern_;
    const int f = selected_finger_for_paint;
    const int before = up ? selected_up_pattern_for_finger[f] : selected_pattern_for_finger[f];
    // Pushed before anything changes, so the captures hold the old number, visibility and texture.
    // The RefPtr keeps the old texture alive after the layer has let go of it.
    pushStep({.patches = {},
              .restore = [layer, up, before, shown = layer->isVisible(),
                          picture = petal::RefPtr<petal::Texture>(layer->texture())] {
                  if (up) {
                      chooseUpPatternForPaintFinger(before);
                  } else {
                      choosePatternForPaintFinger(before);
                  }
                  layer->setTexture(picture.get());
                  layer->setVisible(shown);
              }});
    // "None" is stored as 0: tag 41 of the pattern list stores 0 and hides the layer, while tag 12
    // stores 12 and shows phase2_pattern_use12.png.
    const int stored = t == none ? 0 : t;
    if (up) {
        chooseUpPatternForPaintFinger(stored);
    } else {
        choosePatternForPaintFinger(stored);
    }
    layer->setVisible(stored != 0);
    if (stored != 0) {
        // The layer keeps its size: every picture of the family has the same one.
        layer->setTexture(
            petal::Sprite::createWithFile(
                ZukNumberedFile(up ? kPhase2UpPatternPicture : kPhase2PatternPicture, t))
                ->texture());
    }
}

void Phase2::set_nail_pattern(petal::Ref* sender) {
    choosePattern(sender, false);
}

void Phase2::set_nail_up_pattern(petal::Ref* sender) {
    choosePattern(sender, true);
}

void Phase2::appreciation_sound() {
    // The 5 is the length of kPhase2Compliments; change both together.
    ZukSound::playEffect(kPhase2Compliments[petal::RandomSource::shared().nextRand() % 5]);
}
