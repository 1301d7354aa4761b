/*
 * Converts a design point through the director's current view, then queues it on the session as
 * kScriptFinger.
 */
#include "headless/design_touch.h"

#include "petal/director.h"

namespace runner {

void queueDesignTouch(GameSession& session, petal::TouchPhase phase, petal::Vec2 design) {
    session.queueTouch(phase, kScriptFinger,
                       petal::Director::shared().view().convertToView(design));
}

}  // namespace runner
