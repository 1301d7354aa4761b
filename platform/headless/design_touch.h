// design_touch.h - a touch given in design units, queued on the director as the host would.
//
// The point is turned into the view's pixels (y down) of the current frame, so the director's
// conversion back into design units runs as it does for real input. The headless runner's
// scripts and monkey have one finger, id 0.
#pragma once

#include "common/game_session.h"
#include "petal/geometry.h"
#include "petal/touch.h"

namespace runner {

/// The finger id of scripted and random touches.
inline constexpr int kScriptFinger = 0;

/// Queues one event of finger kScriptFinger at `design` (design units, y up) through `session`.
void queueDesignTouch(GameSession& session, petal::TouchPhase phase, petal::Vec2 design);

}  // namespace runner
