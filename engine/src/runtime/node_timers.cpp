// Placeholder until the scheduler lands: nodes run no timers.
#include "petal/node.h"

namespace petal {

void Node::scheduleUpdate(int /*priority*/) {}
void Node::unscheduleUpdate() {}
void Node::schedule(TimerHandler /*handler*/, float /*interval*/, unsigned /*repeat*/,
                    float /*delay*/) {}
void Node::scheduleOnce(TimerHandler /*handler*/, float /*delay*/) {}
void Node::unschedule(TimerHandler /*handler*/) {}
void Node::unscheduleAllTimers() {}
bool Node::isScheduled(TimerHandler /*handler*/) const {
    return false;
}
void Node::pauseTimersAndActions() {}
void Node::resumeTimersAndActions() {}

}  // namespace petal
