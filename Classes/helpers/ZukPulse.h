// ZukPulse.h - a node that pulses between two scales for ever.
//
// The node scales to `to` in `seconds`, back to `from` in the same time, and again, without end:
// a chosen button breathing, a hint asking for a tap, a balloon wobbling on its way up. It is one
// action on the node (a repeat-forever of a two-step sequence, linear, no easing), so that
// stopping the node's actions ends it. The node is meant to rest at `from`; whatever scale it
// has, the first step starts there. Scales are plain factors (the caller multiplies in the
// window's), seconds are each step's.
//
//     ZukPulse(item, s, 1.1f * s, 0.5f);  // s -> 1.1 s -> s -> ..., half a second a step
#pragma once

#include "petal/geometry.h"

namespace petal {
class Action;
class Node;
}  // namespace petal

/// Runs the pulse on `node`, both axes alike: to `to`, back to `from`, each in `seconds`, for
/// ever. Returns the action (owned by the node); a null node is refused with a Warning under
/// "ZukPulse" and null.
petal::Action* ZukPulse(petal::Node* node, float from, float to, float seconds);
/// The same with each axis its own factor: to (to.x, to.y), back to (from.x, from.y).
petal::Action* ZukPulseXY(petal::Node* node, petal::Vec2 from, petal::Vec2 to, float seconds);
