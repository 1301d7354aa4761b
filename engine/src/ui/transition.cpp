/*
 * Runs a timed change from one scene to another. Entering the transition enters the incoming scene
 * and starts per-frame updates, which add up the elapsed time and finally pass the incoming scene
 * to the hand-over callback. Drawing follows the same clock through progress(): the outgoing scene
 * shows in the first half, the incoming one in the second, and the fade lays a colour over both
 * that is opaque at the switch. The callback must be set before onEnter to reach a nested
 * transition.
 */
#include "petal/transition.h"

#include <algorithm>
#include <cmath>

#include "petal/layer_color.h"
#include "petal/log.h"
#include "petal/scheduler.h"
#include "petal/view.h"

namespace petal {

TransitionScene::TransitionScene(float duration, Scene* incoming)
    : incoming_(incoming), duration_(duration) {}

TransitionScene::~TransitionScene() = default;

float TransitionScene::progress() const {
    // A zero duration can't be divided by, so progress jumps from 0 to 1 when the first update
    // finishes the transition.
    if (duration_ <= 0.0f) {
        return finished_ ? 1.0f : 0.0f;
    }
    return static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (outgoing_ && outgoing_->isRunning()) {
        outgoing_->onExitTransitionDidStart();
    }
    if (auto* inner = dynamic_cast<TransitionScene*>(incoming_.get())) {
        inner->setHandOver(handOver_);  // a transition into a transition ends the same way
    }
    if (!incoming_->isRunning()) {
        incoming_->onEnter();
    }
    if (!Scheduler::shared().isUpdateScheduled(this)) {
        scheduleUpdate();
    }
}

void TransitionScene::update(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    // The tolerance keeps rounding in the summed frame times from costing an extra frame.
    if (elapsed_ + Scheduler::kTimeEpsilon >= duration_) {
        // Finished state comes before the callback, so the hand-over happens only once.
        finished_ = true;
        unscheduleUpdate();
        if (handOver_ != nullptr) {
            handOver_(incoming_.get());
        }
    }
}

void TransitionScene::draw(Renderer& renderer, const Affine& /*nodeToWorld*/) {
    drawTransition(renderer);
}

void TransitionScene::drawTransition(Renderer& renderer) {
    Scene* shown = progress() < 0.5f ? outgoing_.get() : incoming_.get();
    if (shown != nullptr) {
        shown->visit(renderer, Affine::identity());
    }
}

// ---- Fade ------------------------------------------------------------------------------------

TransitionFade::TransitionFade(float duration, Scene* scene, Color3B color)
    : TransitionScene(duration, scene), color_(color) {}

TransitionFade::~TransitionFade() = default;

TransitionFade* TransitionFade::create(float duration, Scene* scene, Color3B color) {
    if (scene == nullptr || scene->parent() != nullptr) {
        logWarning("petal.transition", "TransitionFade::create: refused a null or parented scene");
        return nullptr;
    }
    if (!std::isfinite(duration) || duration < 0.0f) {
        logWarning("petal.transition", "TransitionFade::create: refused duration %g",
                   static_cast<double>(duration));
        return nullptr;
    }
    return createNode<TransitionFade>(duration, scene, color);
}

uint8_t TransitionFade::overlayOpacity() const {
    const float t = progress();
    // Rises to full cover at the midpoint and falls again: progress 0.25 gives 0.5, an opacity of
    // 128.
    const float cover = t < 0.5f ? t * 2.0f : (1.0f - t) * 2.0f;
    return static_cast<uint8_t>(std::lround(std::clamp(cover, 0.0f, 1.0f) * 255.0f));
}

void TransitionFade::drawTransition(Renderer& renderer) {
    TransitionScene::drawTransition(renderer);
    drawColorRect(renderer, Affine::identity(), View::shared().designSize(),
                  {color_.r, color_.g, color_.b, overlayOpacity()}, BlendFunc::premultiplied());
}

}  // namespace petal
