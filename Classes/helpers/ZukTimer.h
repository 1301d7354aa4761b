// ZukTimer.h - a one-shot timer on a node.
//
// The handler runs once, on the node, after the delay, through the engine's scheduler: it waits
// while the node is not in the running scene and is dropped when the node is cleaned up.
#pragma once

#include "petal/log.h"
#include "petal/node.h"

class ZukTimer {
  public:
    /// Runs `(node->*handler)(elapsed)` once after `delay` seconds. A null node or handler is
    /// refused with a Warning under "ZukTimer".
    template <class T>
    static void ZukScheduleOnce(T* node, void (T::*handler)(float), float delay) {
        if (node == nullptr || handler == nullptr) {
            petal::logWarning("ZukTimer", "ZukScheduleOnce: a node and a handler are needed");
            return;
        }
        node->scheduleOnce(handler, delay);
    }
};
