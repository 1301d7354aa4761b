/*
 * Validates arguments for the action code: each check returns true for a good value, or logs who
 * refused what and returns false, leaving the caller to give up. Nothing is corrected except by
 * clampUnit(), which limits silently.
 */
#include "time/action_checks.h"

#include <cmath>

#include "petal/log.h"

namespace petal::actions {

bool checkDuration(const char* who, float duration) {
    if (std::isfinite(duration) && duration >= 0.0f) {
        return true;
    }
    logWarning(kTag, "%s: refused duration %g (must be finite and >= 0)", who,
               static_cast<double>(duration));
    return false;
}

bool checkFinite(const char* who, float value, const char* what) {
    if (std::isfinite(value)) {
        return true;
    }
    logWarning(kTag, "%s: refused a non-finite %s", who, what);
    return false;
}

bool checkFinitePoint(const char* who, Vec2 point, const char* what) {
    if (std::isfinite(point.x) && std::isfinite(point.y)) {
        return true;
    }
    logWarning(kTag, "%s: refused a non-finite %s", who, what);
    return false;
}

bool checkNotNull(const char* who, const void* pointer, const char* what) {
    if (pointer != nullptr) {
        return true;
    }
    logWarning(kTag, "%s: refused a null %s", who, what);
    return false;
}

// The negated test also catches NaN, for which every comparison is false; a plain t <= 0.0 would
// let it through to the cast.
float clampUnit(double t) {
    if (!(t > 0.0)) {
        return 0.0f;
    }
    return t >= 1.0 ? 1.0f : static_cast<float>(t);
}

}  // namespace petal::actions
