// petal/timer_handler.h - what a node's timer calls, and the repeat count that never ends.
//
// The scheduler stores timers by (node, handler) and knows Node by this declaration only; nodes
// (petal/node.h) schedule their own member functions through Node::schedule.
#pragma once

#include <limits>

namespace petal {

class Node;

/// A timer handler: a member function of a node taking the elapsed seconds. Timers are keyed by
/// (node, handler), so a handler can unschedule itself.
using TimerHandler = void (Node::*)(float);

/// Converts a member function of a class derived from Node into a TimerHandler.
template <class T>
TimerHandler timerHandler(void (T::*handler)(float)) {
    return static_cast<TimerHandler>(handler);
}

/// Repeat count of a timer that runs until unscheduled (Node::kRepeatForever).
inline constexpr unsigned kTimerRepeatForever = std::numeric_limits<unsigned>::max() - 1;

}  // namespace petal
