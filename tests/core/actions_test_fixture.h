// Shared set-up of the action tests: a running node, frames driven by hand, a node that counts
// its own destruction.
#pragma once

#include <gtest/gtest.h>

#include "petal/action_manager.h"
#include "petal/autorelease_pool.h"
#include "petal/node.h"
#include "petal/ref_ptr.h"

namespace petal::test {

/// One frame at 60 frames per second.
inline constexpr float kFrame = 1.0f / 60.0f;

/// Runs `count` frames of `dt` seconds: one manager pass each, then the frame's pool drain.
inline void runFrames(int count, float dt = kFrame) {
    for (int i = 0; i < count; ++i) {
        ActionManager::shared().update(dt);
        AutoreleasePool::shared().drain();
    }
}

/// A node that raises a flag when it is destroyed and counts calls of its handlers.
class ProbeNode : public Node {
  public:
    static ProbeNode* create(bool* destroyed, int* calls = nullptr) {
        return createNode<ProbeNode>(destroyed, calls);
    }
    ProbeNode(bool* destroyed, int* calls) : destroyed_(destroyed), calls_(calls) {}
    void count() { ++*calls_; }
    void countNode(Node* /*node*/) { ++*calls_; }

  protected:
    ~ProbeNode() override { *destroyed_ = true; }

  private:
    bool* destroyed_;
    int* calls_;
};

class ActionTest : public ::testing::Test {
  protected:
    void SetUp() override { node_ = runningNode(); }

    void TearDown() override {
        for (RefPtr<Node>& node : nodes_) {
            if (node->isRunning()) {
                node->onExit();
            }
        }
        ActionManager::shared().removeAllActions();
        nodes_.clear();
        node_ = nullptr;
        AutoreleasePool::shared().drain();
        EXPECT_EQ(ActionManager::shared().targetCount(), 0u);
    }

    /// A new node that counts as part of the running tree; kept until the end of the test.
    Node* runningNode() { return keepRunning(Node::create()); }

    /// Keeps `node` until the end of the test and makes it running.
    template <class T>
    T* keepRunning(T* node) {
        nodes_.emplace_back(node);
        node->onEnter();
        return node;
    }

    Node* node_ = nullptr;

  private:
    std::vector<RefPtr<Node>> nodes_;
};

}  // namespace petal::test
