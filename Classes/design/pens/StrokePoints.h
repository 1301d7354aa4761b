// StrokePoints.h - where a segment's stamps go: one a unit of distance along the line.
//
// With d the distance from `previous` to `current` and N = d cut to a whole number, the stamps go
// to P(n) = current + (previous - current) n / d for n = N down to 0: N + 1 points one unit apart,
// the first within a unit of `previous`, the last on `current` (which the next segment of the
// same stroke repeats). A segment of length 0 has no points.
//
// A StrokeStepping changes two things of that rule: it can leave out P(N), the point near
// `previous` (which the move before ended on), so that a stroke stamps every point once; and it
// can give a distance up to which a segment has no points, so that a resting finger that jitters
// by a unit does not darken a spot.
#pragma once

#include <cmath>

#include "petal/geometry.h"

/// How a segment is stepped. The default is the rule above.
struct StrokeStepping {
    /// When true the points run from n = N - 1, one unit or more from `previous`: N points.
    bool skipsNearPrevious = false;
    /// A segment this long or shorter (in units, not negative) has no points.
    float stillDistance = 0.0f;
};

/// How many points the segment from `previous` to `current` has when stepped by `stepping`.
inline int strokePointCount(petal::Vec2 previous, petal::Vec2 current,
                            StrokeStepping stepping = {}) {
    const petal::Vec2 back = previous - current;
    const float d = std::hypot(back.x, back.y);
    if (!(d > stepping.stillDistance)) {
        return 0;
    }
    const int count = static_cast<int>(d) + (stepping.skipsNearPrevious ? 0 : 1);
    return count > 0 ? count : 0;
}

/// Calls `stampAt(P)` for each point of the segment from `previous` to `current` stepped by
/// `stepping`, in order (the last on `current`); returns how many there were.
template <class StampAt>
int forEachStrokePoint(petal::Vec2 previous, petal::Vec2 current, StampAt&& stampAt,
                       StrokeStepping stepping = {}) {
    const int count = strokePointCount(previous, current, stepping);
    const petal::Vec2 back = previous - current;
    const float d = std::hypot(back.x, back.y);
    for (int n = count - 1; n >= 0; --n) {
        const float t = static_cast<float>(n) / d;
        stampAt(petal::Vec2{current.x + back.x * t, current.y + back.y * t});
    }
    return count;
}
