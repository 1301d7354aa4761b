/*
 * Sets visibility or position in a single update that ignores progress. Show and hide reverse into
 * each other whatever the node's earlier visibility was; placing refuses, as it keeps no record of
 * the earlier position.
 */
#include "petal/actions_instant.h"
#include "petal/node.h"
#include "time/action_checks.h"

namespace petal {

Show* Show::create() {
    return autoreleased(new Show());
}

void Show::update(float /*t*/) {
    target()->setVisible(true);
}

InstantAction* Show::reverse() const {
    return Hide::create();
}

Hide* Hide::create() {
    return autoreleased(new Hide());
}

void Hide::update(float /*t*/) {
    target()->setVisible(false);
}

InstantAction* Hide::reverse() const {
    return Show::create();
}

Place* Place::create(Vec2 position) {
    if (!actions::checkFinitePoint("Place", position, "position")) {
        return nullptr;
    }
    return autoreleased(new Place(position));
}

void Place::update(float /*t*/) {
    target()->setPosition(position_);
}

InstantAction* Place::reverse() const {
    return refuseReverse("Place");
}

}  // namespace petal
