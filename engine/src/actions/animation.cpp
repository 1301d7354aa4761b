/*
 * Stores the frames and the per-frame delay that a frame animation is played from. Both factories
 * refuse a delay that is not finite and positive, and frames can be given at once or appended
 * later. An empty list is accepted here, and the length follows the current frame count.
 */
#include "petal/animation.h"

#include <cmath>

#include "petal/log.h"
#include "petal/sprite.h"
#include "petal/texture_cache.h"
#include "time/action_checks.h"

namespace petal {
namespace {

bool checkDelay(const char* who, float delay) {
    if (std::isfinite(delay) && delay > 0.0f) {
        return true;
    }
    logWarning(actions::kTag, "%s: refused delay per frame %g (must be finite and > 0)", who,
               static_cast<double>(delay));
    return false;
}

}  // namespace

Animation* Animation::create(float delayPerFrame) {
    if (!checkDelay("Animation::create", delayPerFrame)) {
        return nullptr;
    }
    return autoreleased(new Animation(delayPerFrame));
}

Animation* Animation::createWithFrames(const std::vector<SpriteFrame*>& frames,
                                       float delayPerFrame) {
    if (!checkDelay("Animation::createWithFrames", delayPerFrame)) {
        return nullptr;
    }
    // Checks the whole list before anything is allocated, so one null frame refuses the animation
    // and leaves no half-built object behind.
    for (const SpriteFrame* frame : frames) {
        if (!actions::checkNotNull("Animation::createWithFrames", frame, "frame")) {
            return nullptr;
        }
    }
    auto* animation = new Animation(delayPerFrame);
    animation->frames_.reserve(frames.size());
    for (SpriteFrame* frame : frames) {
        animation->frames_.emplace_back(frame);
    }
    return autoreleased(animation);
}

Animation::~Animation() = default;

bool Animation::addFrame(SpriteFrame* frame) {
    if (!actions::checkNotNull("Animation::addFrame", frame, "frame")) {
        return false;
    }
    frames_.emplace_back(frame);
    return true;
}

void Animation::addFrameWithFile(std::string_view name) {
    frames_.emplace_back(SpriteFrame::createWithTexture(TextureCache::shared().load(name)));
}

// Multiplies in double and narrows once: 8 frames at 0.25 s give 2 s, and no frames give 0.
float Animation::duration() const {
    return static_cast<float>(static_cast<double>(delayPerFrame_) *
                              static_cast<double>(frames_.size()));
}

}  // namespace petal
