// Internal: the calls the scheduler and the action manager make on the nodes they drive.
//
// Both sit below the scene layer and know Node by declaration only, so they reach a node through
// these function pointers, which the scene layer installs: Node's constructor does so before the
// first node exists, so every node handed to the time layer can be reached.
#pragma once

#include "petal/timer_handler.h"

namespace petal::node_calls {

struct Calls {
    void (*retain)(Node* node) = nullptr;
    void (*release)(Node* node) = nullptr;
    /// Node::isRunning.
    bool (*isRunning)(const Node* node) = nullptr;
    /// Node::update (the per-frame handler).
    void (*update)(Node* node, float dt) = nullptr;
    /// Calls `handler` on `node`.
    void (*runTimer)(Node* node, TimerHandler handler, float dt) = nullptr;
};

/// Sets the calls; the scene layer does it once.
void install(const Calls& calls);
/// The installed calls (an invariant once a node exists).
const Calls& installed();

/// Holds one reference to a node for its own lifetime, like a RefPtr of a node known by
/// declaration only.
class Hold {
  public:
    explicit Hold(Node* node);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

  private:
    Node* node_;
};

}  // namespace petal::node_calls
