/*
 * Changes a node's opacity from the value found at start to a fixed end value. The plain fade
 * refuses to reverse, while the in and out variants reverse into each other with the same
 * duration.
 */
#include <algorithm>
#include <cmath>

#include "petal/actions_interval.h"
#include "petal/log.h"
#include "petal/node.h"
#include "time/action_checks.h"

namespace petal {

FadeTo* FadeTo::create(float duration, int opacity) {
    if (!actions::checkDuration("FadeTo", duration)) {
        return nullptr;
    }
    if (opacity < 0 || opacity > 255) {
        logWarning(actions::kTag, "FadeTo: refused opacity %d (must be 0..255)", opacity);
        return nullptr;
    }
    return autoreleased(new FadeTo(duration, opacity));
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    start_ = target->opacity();
}

void FadeTo::update(float t) {
    // At exactly 1 the end value is used directly, with no rounding involved.
    int value = end_;
    if (t != 1.0f) {
        // Eased progress can overshoot: from 0 to 255, t = 1.1 gives 280.5. Without the clamp the
        // cast to uint8_t below would wrap to a wrong opacity.
        const double exact = start_ + (end_ - start_) * static_cast<double>(t);
        value = static_cast<int>(std::lround(std::clamp(exact, 0.0, 255.0)));
    }
    target()->setOpacity(static_cast<uint8_t>(value));
}

IntervalAction* FadeTo::reverse() const {
    return refuseReverse("FadeTo");
}

FadeIn* FadeIn::create(float duration) {
    if (!actions::checkDuration("FadeIn", duration)) {
        return nullptr;
    }
    return autoreleased(new FadeIn(duration));
}

IntervalAction* FadeIn::reverse() const {
    return FadeOut::create(duration());
}

FadeOut* FadeOut::create(float duration) {
    if (!actions::checkDuration("FadeOut", duration)) {
        return nullptr;
    }
    return autoreleased(new FadeOut(duration));
}

IntervalAction* FadeOut::reverse() const {
    return FadeIn::create(duration());
}

}  // namespace petal
