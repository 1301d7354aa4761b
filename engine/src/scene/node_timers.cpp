// Node's timer calls, forwarded to the shared scheduler (and, for pausing, the action manager).
#include "petal/action_manager.h"
#include "petal/node.h"
#include "petal/scheduler.h"

namespace petal {

void Node::scheduleUpdate(int priority) {
    Scheduler::shared().scheduleUpdate(this, priority);
}

void Node::unscheduleUpdate() {
    Scheduler::shared().unscheduleUpdate(this);
}

// The node and the handler together name the timer, so unschedule and isScheduled need the same
// member function pointer.
void Node::schedule(TimerHandler handler, float interval, unsigned repeat, float delay) {
    Scheduler::shared().scheduleTimer(this, handler, interval, repeat, delay);
}

// Repeat 0 asks for no further run after the first, and the delay alone decides when that comes.
void Node::scheduleOnce(TimerHandler handler, float delay) {
    Scheduler::shared().scheduleTimer(this, handler, 0.0f, 0, delay);
}

void Node::unschedule(TimerHandler handler) {
    Scheduler::shared().unscheduleTimer(this, handler);
}

void Node::unscheduleAllTimers() {
    Scheduler::shared().unscheduleAllForTarget(this);
}

bool Node::isScheduled(TimerHandler handler) const {
    return Scheduler::shared().isTimerScheduled(this, handler);
}

void Node::pauseTimersAndActions() {
    Scheduler::shared().pauseTarget(this);
    ActionManager::shared().pauseTarget(this);
}

// onEnter calls this unconditionally, so a pause made by hand does not last past the node's next
// entry.
void Node::resumeTimersAndActions() {
    Scheduler::shared().resumeTarget(this);
    ActionManager::shared().resumeTarget(this);
}

}  // namespace petal
