// petal/touch.h - one finger on the screen, from the moment it lands until it lifts.
//
// The touch dispatcher makes one Touch per finger id when the finger lands and updates it as it
// moves; handlers receive the same object for every event of that finger and may keep it (it is
// reference counted). Locations are kept twice: in design units (y up, the running scene's
// space) and in view pixels (from the frame's top-left, y down).
#pragma once

#include <vector>

#include "petal/geometry.h"
#include "petal/ref.h"

namespace petal {

/// Where a touch event stands in the life of its finger.
enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch : public Ref {
  public:
    /// A touch that lands at `location` (design units) / `locationInView` (pixels); autoreleased.
    static Touch* create(int id, Vec2 location, Vec2 locationInView);

    /// The host's finger id; unique among the fingers down at one time.
    int id() const { return id_; }
    /// Where the finger is now, in design units.
    Vec2 location() const { return location_; }
    /// Where it was at the event before, in design units (the landing point at first).
    Vec2 previousLocation() const { return previous_; }
    /// Where it landed, in design units.
    Vec2 startLocation() const { return start_; }
    /// The same three in view pixels.
    Vec2 locationInView() const { return locationInView_; }
    Vec2 previousLocationInView() const { return previousInView_; }
    Vec2 startLocationInView() const { return startInView_; }
    /// Travel from the previous location to the current one, in design units.
    Vec2 delta() const { return location_ - previous_; }

    /// Moves the finger: the current location becomes the previous one.
    void moveTo(Vec2 location, Vec2 locationInView);

  private:
    Touch(int id, Vec2 location, Vec2 locationInView);

    int id_;
    Vec2 location_, previous_, start_;
    Vec2 locationInView_, previousInView_, startInView_;
};

/// The touches of one event, in the order the host reported them. Not owning.
using TouchSet = std::vector<Touch*>;

}  // namespace petal
