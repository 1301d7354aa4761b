/*
 * Builds waits after their duration passes the shared check; reversing one gives a new wait of
 * equal length.
 */
#include "petal/actions_interval.h"
#include "time/action_checks.h"

namespace petal {

DelayTime* DelayTime::create(float duration) {
    if (!actions::checkDuration("DelayTime", duration)) {
        return nullptr;
    }
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::reverse() const {
    return create(duration());
}

}  // namespace petal
