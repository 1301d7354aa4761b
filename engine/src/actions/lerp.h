// Interpolation for the "to" actions: exact at the end, extrapolating for eased overshoot.
#pragma once

#include "petal/geometry.h"

namespace petal::actions {

/// `from` + (`to` - `from`) x t, and exactly `to` at t == 1.
inline float lerpTo(float from, float to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}

inline Vec2 lerpTo(Vec2 from, Vec2 to, float t) {
    return t == 1.0f ? to : from + (to - from) * t;
}

}  // namespace petal::actions
