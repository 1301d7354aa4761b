/*
 * Plays a list of sprite frames on a sprite over an interval. The factory copies the frames out of
 * an animation, start remembers the sprite's texture and rect, and update turns progress into a
 * frame index that is applied only when it changes. At full progress the action either holds the
 * last frame or puts the remembered look back. Stop clears the sprite pointer, and update does
 * nothing while it is null.
 */
#include <algorithm>
#include <cmath>

#include "petal/animation.h"
#include "petal/log.h"
#include "petal/sprite.h"
#include "petal/texture.h"
#include "time/action_checks.h"

namespace petal {

Animate* Animate::create(Animation* animation) {
    if (!actions::checkNotNull("Animate::create", animation, "animation")) {
        return nullptr;
    }
    if (animation->frameCount() == 0) {
        logWarning(actions::kTag, "Animate::create: refused an animation without frames");
        return nullptr;
    }
    return autoreleased(new Animate(animation->frames(), animation->delayPerFrame(),
                                    animation->restoresOriginalFrame()));
}

// The base is initialised before frames_, so frames.size() is read before the vector is moved
// from.
Animate::Animate(std::vector<RefPtr<SpriteFrame>> frames, float delayPerFrame, bool restore)
    : IntervalAction(static_cast<double>(delayPerFrame) * static_cast<double>(frames.size())),
      frames_(std::move(frames)),
      delayPerFrame_(delayPerFrame),
      restoreOriginalFrame_(restore) {}

Animate::~Animate() = default;

void Animate::start(Node* target) {
    IntervalAction::start(target);
    shown_ = -1;
    sprite_ = dynamic_cast<Sprite*>(target);
    if (sprite_ == nullptr) {
        logWarning(actions::kTag, "Animate: the target is not a sprite; no frames are shown");
        return;
    }
    originalTexture_.reset(sprite_->texture());
    originalRect_ = sprite_->textureRect();
}

void Animate::stop() {
    sprite_ = nullptr;
    originalTexture_.reset();
    IntervalAction::stop();
}

void Animate::update(float t) {
    if (sprite_ == nullptr) {
        return;
    }
    const int last = static_cast<int>(frames_.size()) - 1;
    if (t >= 1.0f) {
        if (restoreOriginalFrame_) {
            restoreOriginal();
        } else {
            showFrame(last);
        }
        return;
    }
    // Frame i covers [i x delay, (i + 1) x delay); the tolerance keeps a step that lands on a
    // frame's start (up to float error) on that frame.
    const double time = std::max(0.0, static_cast<double>(t) * duration_);
    // Four frames at 0.1 s last 0.4 s, so t = 0.5 gives a time of 0.2 s and index 2.
    const double index =
        std::floor((time + actionTimeTolerance(duration_)) / static_cast<double>(delayPerFrame_));
    // Just before the end the tolerance can push the index up to the frame count; the cap keeps it
    // inside the list.
    showFrame(static_cast<int>(std::min(index, static_cast<double>(last))));
}

void Animate::showFrame(int index) {
    if (index != shown_) {
        shown_ = index;
        sprite_->setDisplayFrame(frames_[static_cast<size_t>(index)].get());
    }
}

void Animate::restoreOriginal() {
    sprite_->setTexture(originalTexture_.get());
    sprite_->setTextureRect(originalRect_);
    // Forgets the shown index, so a later showFrame sets its frame even if it was the last one
    // shown.
    shown_ = -1;
}

Animate* Animate::reverse() const {
    std::vector<RefPtr<SpriteFrame>> reversed(frames_.rbegin(), frames_.rend());
    return autoreleased(new Animate(std::move(reversed), delayPerFrame_, restoreOriginalFrame_));
}

}  // namespace petal
