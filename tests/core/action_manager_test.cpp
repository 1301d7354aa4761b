// The action manager: order of stepping, pause and resume, lookups, refusals, and changes made
// from inside a step (run these under AddressSanitizer).
#include <string>
#include <vector>

#include "core/actions_test_fixture.h"
#include "petal/actions_compound.h"
#include "petal/actions_instant.h"
#include "petal/actions_interval.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

// Steps the shared ActionManager frame by frame and checks what ran, in which order, and what
// stayed untouched. Effects are read from node properties, from counters, or from a trace to which
// endless actions add their name once per step, so the trace's length counts steps. Sixty frames
// make one second, which turns the durations below into frame numbers. The later tests change the
// manager from inside a running action, where nodes and actions may lose their last owner in the
// middle of a step.
class ActionManagerTest : public ActionTest {
  protected:
    /// An endless action that appends `name` to the trace every frame.
    Action* everyFrame(const std::string& name) {
        return RepeatForever::create(CallFunc::create([this, name] { trace_.push_back(name); }));
    }
    std::vector<std::string> trace_;
};

TEST_F(ActionManagerTest, ActionsStepInStartOrderAndTargetsInOrderOfTheirFirstAction) {
    Node* other = runningNode();
    other->runAction(everyFrame("b1"));
    node_->runAction(everyFrame("a1"));
    node_->runAction(everyFrame("a2"));
    // Started last, yet it runs second in each frame: the order goes by target first and by action
    // within the target.
    other->runAction(everyFrame("b2"));  // joins its node's list, which still goes first
    runFrames(2);
    EXPECT_EQ(trace_, (std::vector<std::string>{"b1", "b2", "a1", "a2", "b1", "b2", "a1", "a2"}));
}

TEST_F(ActionManagerTest, SeveralActionsOnOneNodeAllRunEveryFrame) {
    node_->setPosition({0.0f, 0.0f});
    node_->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    node_->runAction(RotateBy::create(0.5f, 90.0f));
    node_->runAction(ScaleTo::create(1.0f, 2.0f));
    runFrames(30);
    EXPECT_NEAR(node_->position().x, 30.0f, 1e-3f);
    EXPECT_EQ(node_->rotation(), 90.0f);
    EXPECT_NEAR(node_->scale(), 1.5f, 1e-4f);
    // The rotation took 0.5 s, which is 30 frames, so it has ended and been removed; the move and
    // the scaling are halfway.
    EXPECT_EQ(node_->numberOfRunningActions(), 2u);

    // Two moves "to" the same property: the one started later is applied last and wins.
    node_->runAction(MoveTo::create(1.0f, {0.0f, 100.0f}));
    // Both moves write the position in every step. The second write overrides the first, so y ends
    // at -100 and not at 100.
    node_->runAction(MoveTo::create(1.0f, {0.0f, -100.0f}));
    runFrames(60);
    EXPECT_EQ(node_->position().y, -100.0f);
}

TEST_F(ActionManagerTest, PausedTargetsKeepTheirActionsWhereTheyAre) {
    node_->setPosition({0.0f, 0.0f});
    node_->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    runFrames(15);
    ActionManager::shared().pauseTarget(node_);
    EXPECT_TRUE(ActionManager::shared().isTargetPaused(node_));
    // The pause is far longer than the rest of the move. If paused time were made up on resuming,
    // the node would jump straight to 60 instead of going on from 15.
    runFrames(100);
    EXPECT_NEAR(node_->position().x, 15.0f, 1e-3f);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    ActionManager::shared().resumeTarget(node_);
    runFrames(15);
    EXPECT_NEAR(node_->position().x, 30.0f, 1e-3f) << "resumes where it was, not later";
    runFrames(30);
    EXPECT_EQ(node_->position().x, 60.0f);
}

TEST_F(ActionManagerTest, NodesOutsideTheRunningTreeHoldTheirActions) {
    // The node has no parent to own it, so the RefPtr keeps it alive across the frames.
    RefPtr<Node> offTree(Node::create());
    offTree->setPosition({0.0f, 0.0f});
    offTree->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    runFrames(30);
    EXPECT_EQ(offTree->position().x, 0.0f) << "not running: the action waits";
    // Entering and leaving are called by hand, standing in for a parent that joins or leaves the
    // running tree.
    offTree->onEnter();
    runFrames(30);
    EXPECT_NEAR(offTree->position().x, 30.0f, 1e-3f);
    offTree->onExit();
    runFrames(30);
    EXPECT_NEAR(offTree->position().x, 30.0f, 1e-3f) << "leaving the tree pauses";
    offTree->onEnter();
    runFrames(30);
    EXPECT_EQ(offTree->position().x, 60.0f);
    offTree->onExit();
}

TEST_F(ActionManagerTest, APauseWithoutActionsHoldsTheActionsStartedLater) {
    node_->setPosition({0.0f, 0.0f});
    // The target has no actions yet, so the manager must remember the pause for the one added
    // next.
    node_->pauseTimersAndActions();
    node_->runAction(MoveBy::create(0.5f, {30.0f, 0.0f}));
    runFrames(30);
    EXPECT_EQ(node_->position().x, 0.0f);
    node_->resumeTimersAndActions();
    // 30 frames are exactly the 0.5 s of the move, so it reaches its end only if none of its time
    // passed during the pause.
    runFrames(30);
    EXPECT_EQ(node_->position().x, 30.0f);

    node_->pauseTimersAndActions();
    node_->stopAllActions();  // forgets the pause with the actions
    EXPECT_FALSE(ActionManager::shared().isTargetPaused(node_));
}

TEST_F(ActionManagerTest, TagsFindAndStopTheFirstActionWithTheTag) {
    Action* first = node_->runAction(DelayTime::create(5.0f));
    Action* second = node_->runAction(DelayTime::create(5.0f));
    Action* untagged = node_->runAction(DelayTime::create(5.0f));
    first->setTag(7);
    second->setTag(7);
    EXPECT_EQ(node_->actionByTag(7), first);
    EXPECT_EQ(node_->actionByTag(8), nullptr);
    // Only one action is stopped per call. Lookup goes in start order, so the second action with
    // the tag is found from here on.
    node_->stopActionByTag(7);
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(node_->actionByTag(7), second);
    EXPECT_EQ(node_->numberOfRunningActions(), 2u);
    node_->stopAction(untagged);
    EXPECT_EQ(node_->numberOfRunningActions(), 1u);
    node_->stopAction(untagged);  // already stopped: nothing happens
    node_->stopAllActions();
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
    // A target's entry must go with its last action, or the manager would keep holding on to nodes
    // that have nothing to run.
    EXPECT_EQ(ActionManager::shared().targetCount(), 0u) << "no entry is left behind";
}

TEST_F(ActionManagerTest, BadCallsAreRefusedAndLogged) {
    LogCapture log;
    Node* other = runningNode();
    Action* wait = DelayTime::create(1.0f);
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
    // This start is valid and logs nothing; it sets up the refusals that follow.
    EXPECT_EQ(node_->runAction(wait), wait);
    EXPECT_EQ(other->runAction(wait), nullptr) << "one action runs in one place";
    EXPECT_EQ(other->numberOfRunningActions(), 0u);
    other->stopAction(wait);
    EXPECT_TRUE(wait->isRunning()) << "a node cannot stop another node's action";
    node_->stopActionByTag(Action::kTagInvalid);
    EXPECT_EQ(node_->actionByTag(Action::kTagInvalid), nullptr);
    EXPECT_FALSE(ActionManager::shared().addAction(DelayTime::create(1.0f), nullptr, false));
    ActionManager::shared().update(-1.0f);
    ActionManager::shared().update(std::nanf(""));
    // One line for each refusal: the null action, the second start, the foreign stop, the stop and
    // the lookup with the invalid tag, the null target, and the negative and NaN time steps.
    EXPECT_EQ(log.count("petal.actions"), 8u);
    EXPECT_TRUE(log.has("petal.actions", "already running"));
    EXPECT_TRUE(log.has("petal.actions", "runs on another node"));
    EXPECT_TRUE(log.has("petal.actions", "refused dt"));
    EXPECT_TRUE(wait->isRunning());
}

// ---- Changes from inside a step -------------------------------------------------------------

TEST_F(ActionManagerTest, ACallThatStopsItsOwnNodeEndsEverythingAtOnce) {
    node_->setPosition({0.0f, 0.0f});
    node_->runAction(
        Sequence::create({CallFunc::createWithNode([](Node* n) { n->stopAllActions(); }),
                          MoveBy::create(0.1f, {10.0f, 0.0f})}));
    // This action comes after the sequence in the same node's list, so it must be dropped in the
    // very frame in which the sequence's call stops the node.
    node_->runAction(MoveBy::create(0.1f, {0.0f, 10.0f}));
    runFrames(20);
    EXPECT_EQ(node_->position(), (Vec2{0.0f, 0.0f})) << "no part and no later action ran";
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ACallThatStopsItsOwnActionStopsOnlyThat) {
    node_->setPosition({0.0f, 0.0f});
    // Declared before it is created so that the call inside can refer to the loop that contains
    // it. The capture is by reference and is read only when the call runs, after the assignment.
    RepeatForever* loop = nullptr;
    int calls = 0;
    loop = RepeatForever::create(
        Sequence::create({DelayTime::create(0.05f), CallFunc::createWithNode([&](Node* n) {
                              // The stop comes in the second round, so the loop has already
                              // restarted itself once when it is ended from within.
                              if (++calls == 2) {
                                  n->stopAction(loop);
                              }
                          })}));
    node_->runAction(loop);
    node_->runAction(MoveBy::create(1.0f, {60.0f, 0.0f}));
    runFrames(60);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(node_->position().x, 60.0f);
}

TEST_F(ActionManagerTest, ACallThatRemovesItsNodeFromTheTreeDestroysItSafely) {
    bool destroyed = false;
    Node* parent = runningNode();
    ProbeNode* child = ProbeNode::create(&destroyed);
    parent->addChild(child);
    // Started before the trace action, so in frame 6, when the 0.1 s are over, the removal comes
    // before that action's turn. This leaves the entries of frames 1 to 5.
    child->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::createWithNode([](Node* n) {
                              n->removeFromParent();
                              n->setPosition({1.0f, 1.0f});  // still alive for the rest of the call
                          }),
                          MoveBy::create(1.0f, {100.0f, 0.0f})}));
    child->runAction(everyFrame("still here"));
    runFrames(6);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(trace_.size(), 5u) << "the later action no longer runs once the node is gone";
    runFrames(10);
    EXPECT_EQ(trace_.size(), 5u);
}

TEST_F(ActionManagerTest, ACallThatRemovesItsNodeWithoutCleanupDestroysItAfterTheStep) {
    bool destroyed = false;
    Node* parent = runningNode();
    ProbeNode* child = ProbeNode::create(&destroyed);
    parent->addChild(child);
    // Removal without cleanup leaves the actions registered, while the parent gives up its hold on
    // the child. The child must outlive the step that is running on it and be gone, along with its
    // entry, once the frame is over.
    child->runAction(
        Sequence::create({CallFunc::createWithNode([](Node* n) { n->removeFromParent(false); }),
                          MoveBy::create(1.0f, {100.0f, 0.0f})}));
    child->runAction(everyFrame("after"));
    runFrames(1);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(trace_.size(), 0u) << "leaving the tree paused the rest of the node's actions";
    EXPECT_EQ(ActionManager::shared().targetCount(), 0u);
}

TEST_F(ActionManagerTest, ACallThatDestroysAnotherNodeWithActions) {
    bool destroyed = false;
    Node* parent = runningNode();
    ProbeNode* victim = ProbeNode::create(&destroyed);
    parent->addChild(victim);
    // The call falls in frame 3, as 0.05 s is three frames. This node got its action first, so it
    // steps before the victim, which must be skipped in that same frame.
    node_->runAction(Sequence::create(
        {DelayTime::create(0.05f), CallFunc::create([parent] { parent->removeAllChildren(); })}));
    victim->runAction(everyFrame("victim"));
    runFrames(10);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(trace_.size(), 2u) << "stepped in frames 1 and 2, gone in frame 3";
}

TEST_F(ActionManagerTest, ACallThatStopsALaterNodeKeepsItFromSteppingThisFrame) {
    Node* later = runningNode();
    node_->runAction(Sequence::create(
        {DelayTime::create(0.05f), CallFunc::create([later] { later->stopAllActions(); })}));
    later->runAction(everyFrame("later"));
    runFrames(5);
    // The same timing as for the destroyed node, but here the node lives on and loses only its
    // actions: two entries, from frames 1 and 2.
    EXPECT_EQ(trace_.size(), 2u);
}

TEST_F(ActionManagerTest, ActionsStartedFromAStepFirstRunInTheNextFrame) {
    Node* other = runningNode();
    // The loop below writes this variable and the calls read it by reference, so each one records
    // the frame it ran in.
    int frame = 0;
    std::vector<int> mineAt;
    std::vector<int> otherAt;
    node_->runAction(CallFunc::createWithNode([&](Node* n) {
        n->runAction(RepeatForever::create(CallFunc::create([&] { mineAt.push_back(frame); })));
        // This node is new to the manager at this moment, so a whole target added during a step
        // has to wait too, not just an action added to a known one.
        other->runAction(
            RepeatForever::create(CallFunc::create([&] { otherAt.push_back(frame); })));
    }));
    for (frame = 1; frame <= 3; ++frame) {
        runFrames(1);
    }
    EXPECT_EQ(mineAt, (std::vector<int>{2, 3}));
    EXPECT_EQ(otherAt, (std::vector<int>{2, 3}));
}

TEST_F(ActionManagerTest, ACallThatRestartsItsOwnSequence) {
    node_->setPosition({0.0f, 0.0f});
    int calls = 0;
    Sequence* sequence = nullptr;
    sequence = Sequence::create({MoveBy::create(0.1f, {10.0f, 0.0f}),
                                 CallFunc::createWithNode([&](Node* n) {
                                     if (++calls < 3) {
                                         // The stop has to come first, because an action that is
                                         // still running is refused when it is started again.
                                         n->stopAllActions();
                                         n->runAction(sequence);
                                     }
                                 }),
                                 MoveBy::create(0.1f, {0.0f, 10.0f})});
    node_->runAction(sequence);
    runFrames(60);
    EXPECT_EQ(calls, 3);
    // Three runs of the first move add up to 3 * 10 = 30. The last move is reached only in the
    // third run, when the call no longer restarts, so y is 10.
    EXPECT_NEAR(node_->position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(node_->position().y, 10.0f, 1e-3f);
    EXPECT_EQ(node_->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ACallThatClearsTheManagerOrPausesItsNode) {
    Node* other = runningNode();
    // This clears the entry being stepped as well as the one whose turn comes next, so the other
    // node never gets to run.
    node_->runAction(CallFunc::create([] { ActionManager::shared().removeAllActions(); }));
    other->runAction(everyFrame("other"));
    runFrames(3);
    EXPECT_TRUE(trace_.empty());
    EXPECT_EQ(ActionManager::shared().targetCount(), 0u);

    node_->runAction(CallFunc::createWithNode([](Node* n) { n->pauseTimersAndActions(); }));
    node_->runAction(everyFrame("paused"));
    runFrames(3);
    EXPECT_TRUE(trace_.empty()) << "a pause from inside a step holds the node's later actions";
    node_->resumeTimersAndActions();
    runFrames(1);
    // One entry for one frame: the three frames spent paused are not made up.
    EXPECT_EQ(trace_.size(), 1u);
}

TEST_F(ActionManagerTest, UpdateFromInsideAStepIsRefused) {
    LogCapture log;
    int calls = 0;
    node_->runAction(RepeatForever::create(CallFunc::create([&] {
        ++calls;
        // Without the refusal this call would step the same loop again and recurse without end.
        ActionManager::shared().update(kFrame);
    })));
    runFrames(2);
    // One call per outer frame shows that the nested update stepped nothing.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(log.has("petal.actions", "refused a call from inside an action"));
}

TEST_F(ActionManagerTest, TheLastReferenceToANodeHeldOnlyByItsCallIsDroppedSafely) {
    bool destroyed = false;
    int calls = 0;
    ProbeNode* probe = ProbeNode::create(&destroyed, &calls);
    // The probe is its own target and the object of its call; nothing else keeps it.
    probe->onEnter();
    probe->runAction(CallFunc::createWithMember(probe, &ProbeNode::count));
    // Draining the pool gives up the reference left over from creation, so from here the node
    // lives only through its action.
    AutoreleasePool::shared().drain();
    // Has to stop the test: if the node were gone already, the update below would prove nothing.
    ASSERT_FALSE(destroyed);
    ActionManager::shared().update(kFrame);
    EXPECT_EQ(calls, 1);
    // The instant action ends in its first step. Letting go of it frees the node, which must not
    // happen before the member call has returned.
    EXPECT_TRUE(destroyed);
}

}  // namespace
}  // namespace petal::test
