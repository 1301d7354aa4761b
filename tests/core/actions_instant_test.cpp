// Show, hide, place and the three forms of CallFunc.
#include "petal/actions_instant.h"
#include "core/actions_test_fixture.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

// Runs actions that have no length: runAction only registers them, and the next manager step
// applies and finishes them. The tests also pin what a call holds on to while it waits, and which
// arguments the factories turn down.
class InstantTest : public ActionTest {};

TEST_F(InstantTest, ShowHideAndPlaceActInTheFirstStep) {
    node_->runAction(Hide::create());
    node_->runAction(Place::create({12.0f, -4.0f}));
    EXPECT_TRUE(node_->isVisible());
    runFrames(1);
    EXPECT_FALSE(node_->isVisible());
    EXPECT_EQ(node_->position(), (Vec2{12.0f, -4.0f}));
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    node_->runAction(Show::create());
    runFrames(1);
    EXPECT_TRUE(node_->isVisible());
}

TEST_F(InstantTest, CallFuncFormsCallOnceWithTheRightNode) {
    int plain = 0;
    Node* seen = nullptr;
    node_->runAction(CallFunc::create([&] { ++plain; }));
    node_->runAction(CallFunc::createWithNode([&](Node* n) { seen = n; }));
    // Two frames more than needed, so a finished call that fired again would show in the count.
    runFrames(3);
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(seen, node_);
}

TEST_F(InstantTest, MemberFormsKeepTheirObjectAliveUntilTheActionGoes) {
    bool destroyed = false;
    int calls = 0;
    ProbeNode* probe = ProbeNode::create(&destroyed, &calls);
    CallFunc* call = CallFunc::createWithMember(probe, &ProbeNode::count);
    CallFunc* callWithNode = CallFunc::createWithMemberAndNode(probe, &ProbeNode::countNode);
    node_->runAction(call);
    node_->runAction(callWithNode);
    AutoreleasePool::shared().drain();  // the probe's own reference goes; the calls keep it
    // Fatal on purpose, because the step below calls into the probe.
    ASSERT_FALSE(destroyed);
    // The pool drain that ends the frame also drops references handed to it during the step, so
    // the check below sees the final count.
    runFrames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(destroyed) << "the finished actions let go of it";
}

TEST_F(InstantTest, EmptyFunctionsAndNullObjectsAreRefused) {
    LogCapture log;
    EXPECT_EQ(CallFunc::create(std::function<void()>()), nullptr);
    EXPECT_EQ(CallFunc::createWithNode(nullptr), nullptr);
    // The cast gives the null pointer a class type to match the member pointer.
    EXPECT_EQ(CallFunc::createWithMember(static_cast<ProbeNode*>(nullptr), &ProbeNode::count),
              nullptr);
    EXPECT_EQ(Place::create({std::nanf(""), 0.0f}), nullptr);
    EXPECT_EQ(log.count("petal.actions"), 4u);
}

}  // namespace
}  // namespace petal::test
