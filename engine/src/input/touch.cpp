/*
 * Keeps the start, previous and current position of a touch in two coordinate forms; all three
 * begin equal, and moveTo saves the current pair as previous before storing the new one.
 */
#include "petal/touch.h"

namespace petal {

Touch* Touch::create(int id, Vec2 location, Vec2 locationInView) {
    return autoreleased(new Touch(id, location, locationInView));
}

Touch::Touch(int id, Vec2 location, Vec2 locationInView)
    : id_(id),
      location_(location),
      previous_(location),
      start_(location),
      locationInView_(locationInView),
      previousInView_(locationInView),
      startInView_(locationInView) {}

void Touch::moveTo(Vec2 location, Vec2 locationInView) {
    previous_ = location_;
    previousInView_ = locationInView_;
    location_ = location;
    locationInView_ = locationInView;
}

}  // namespace petal
