// StrokePoints.h - where a segment's stamps go: one a unit of distance along the line.
//
// With d the distance from `previous` to `current` and N = d cut to a whole number, the stamps go
// to P(n) = current + (previous - current) n / d for n = N down to 0: N + 1 points one unit apart,
// the first within a unit of `previous`, the last on `current` (which the next segment of the
// same stroke repeats). A segment of length 0 has no points.
#pragma once

#include <cmath>

#include "petal/geometry.h"

/// Calls `stampAt(P)` for each point of the segment from `previous` to `current`, in order;
/// returns how many there were.
template <class StampAt>
int forEachStrokePoint(petal::Vec2 previous, petal::Vec2 current, StampAt&& stampAt) {
    const petal::Vec2 back = previous - current;
    const float d = std::hypot(back.x, back.y);
    if (!(d > 0.0f)) {
        return 0;
    }
    const int last = static_cast<int>(d);
    for (int n = last; n >= 0; --n) {
        const float t = static_cast<float>(n) / d;
        stampAt(petal::Vec2{current.x + back.x * t, current.y + back.y * t});
    }
    return last + 1;
}
