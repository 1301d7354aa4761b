// Argument checks shared by the actions' create functions; each logs its refusal.
#pragma once

#include "petal/geometry.h"

namespace petal::actions {

/// Log tag of the action family.
inline constexpr const char* kTag = "petal.actions";

/// True for a finite duration >= 0; logs "<who>: refused duration ..." otherwise.
bool checkDuration(const char* who, float duration);
/// True for a finite value; logs "<who>: refused a non-finite <what>" otherwise.
bool checkFinite(const char* who, float value, const char* what);
/// True for a point with finite coordinates; logs as checkFinite otherwise.
bool checkFinitePoint(const char* who, Vec2 point, const char* what);
/// True for a non-null pointer; logs "<who>: refused a null <what>" otherwise.
bool checkNotNull(const char* who, const void* pointer, const char* what);

/// `t` held to 0..1 (NaN gives 0).
float clampUnit(double t);

}  // namespace petal::actions
