// The scene graph's node: child order, transforms and bounding boxes, conversions that never
// yield NaN, enter and exit through the tree, and the autorelease rule for unparented nodes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/runtime_fixture.h"
#include "petal/layer.h"
#include "petal/sprite.h"
#include "support/log_capture.h"

namespace petal::test {
namespace {

// Sets the node's own z-order before it has a parent, so a test can tell whether addChild uses
// that value or the one passed to it.
Node* tagged(int tag, int z = 0) {
    Node* node = Node::create();
    node->setTag(tag);
    node->setZOrder(z);
    return node;
}

// Lists the tags in the parent's stored child order, without sorting, so the result shows the
// order the parent keeps.
std::vector<int> tags(const Node& parent) {
    std::vector<int> out;
    for (const Node* child : parent.children()) {
        out.push_back(child->tag());
    }
    return out;
}

class NodeTest : public RuntimeTest {};

// Equal z-orders keep the order of arrival: tags 2 and 60 share -1, 1 and 4 share 0, 3 and 5 share
// 5. The third argument of addChild replaces the tag, so the node made with 6 is found as 60.
TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival) {
    Node* parent = Node::create();
    parent->addChild(tagged(1), 0);
    parent->addChild(tagged(2), -1);
    parent->addChild(tagged(3), 5);
    parent->addChild(tagged(4), 0);
    parent->addChild(tagged(5, 5));  // its own z-order
    parent->addChild(tagged(6), -1, 60);
    EXPECT_EQ(tags(*parent), (std::vector<int>{2, 60, 1, 4, 3, 5}));

    parent->reorderChild(parent->childByTag(1), 5);  // after those already at 5
    EXPECT_EQ(tags(*parent), (std::vector<int>{2, 60, 4, 3, 5, 1}));
    // Changing the z-order on the child itself must re-sort the parent's list, just as
    // reorderChild does.
    parent->childByTag(3)->setZOrder(-2);
    EXPECT_EQ(tags(*parent), (std::vector<int>{3, 2, 60, 4, 5, 1}));
    parent->removeChildByTag(60);
    EXPECT_EQ(parent->childByTag(60), nullptr);
    EXPECT_EQ(parent->childCount(), 5u);
}

// Six bad calls, six log lines, and the tree is as it was: root still has its one child. A cycle
// let through here would make any walk up or down the tree endless.
TEST_F(NodeTest, InvalidTreeChangesAreRefusedAndLogged) {
    LogCapture log;
    Node* root = Node::create();
    Node* child = Node::create();
    root->addChild(child);
    root->addChild(nullptr);
    child->addChild(root);            // would be its own ancestor
    Node::create()->addChild(child);  // already parented
    child->addChild(child);
    root->removeChild(Node::create());
    root->removeChildByTag(42);
    EXPECT_EQ(log.count("petal.node"), 6u);
    EXPECT_EQ(root->childCount(), 1u);
    EXPECT_EQ(child->parent(), root);
}

// One node without a parent, and where its box and one of its points should land. Rotation is in
// degrees and clockwise. With ignoresAnchor the position places the unscaled lower left corner,
// while scale and rotation still work about the anchor.
struct Placement {
    const char* what;
    Size size;
    Vec2 anchor;
    Vec2 position;
    float scaleX, scaleY, rotation;
    bool ignoresAnchor;
    Rect box;       // expected bounding box in the parent's space
    Vec2 local;     // a point of the node's own space ...
    Vec2 inParent;  // ... and where it lands in the parent's space
};

TEST_F(NodeTest, TransformsAndBoundingBoxes) {
    // Scale applies before rotation: in "turned and stretched", (10, 0) becomes (30, 0) and then
    // turns to (0, 30). For "layer halved about its centre" the anchor sits at (10 + 384, 0 + 512)
    // = (394, 512), and half of the halved size, (192, 256), taken from it gives the corner (202,
    // 256). In "scene squeezed with its top edge kept" the height shrinks to 768 below the fixed
    // top at 1024, so the box starts at y 256.
    const Placement cases[] = {
        {"centred",
         {100, 50},
         {0.5f, 0.5f},
         {200, 300},
         1,
         1,
         0,
         false,
         {{150, 275}, {100, 50}},
         {0, 0},
         {150, 275}},
        {"corner anchor, doubled",
         {100, 50},
         {0, 0},
         {10, 20},
         2,
         2,
         0,
         false,
         {{10, 20}, {200, 100}},
         {100, 50},
         {210, 120}},
        {"mirrored in x",
         {100, 50},
         {0.5f, 0.5f},
         {200, 300},
         -1,
         1,
         0,
         false,
         {{150, 275}, {100, 50}},
         {0, 0},
         {250, 275}},
        {"mirrored in both",
         {100, 50},
         {0, 0},
         {0, 0},
         -1,
         -1,
         0,
         false,
         {{-100, -50}, {100, 50}},
         {100, 50},
         {-100, -50}},
        {"quarter turn clockwise",
         {100, 50},
         {0.5f, 0.5f},
         {0, 0},
         1,
         1,
         90,
         false,
         {{-25, -50}, {50, 100}},
         {100, 25},
         {0, -50}},
        {"turned and stretched",
         {10, 10},
         {0, 0},
         {0, 0},
         3,
         1,
         -90,
         false,
         {{-10, 0}, {10, 30}},
         {10, 0},
         {0, 30}},
        {"zero scale",
         {100, 50},
         {0.5f, 0.5f},
         {200, 300},
         0,
         0,
         0,
         false,
         {{200, 300}, {0, 0}},
         {100, 50},
         {200, 300}},
        {"layer placed by its corner",
         {768, 1024},
         {0.5f, 0.5f},
         {10, 20},
         1,
         1,
         0,
         true,
         {{10, 20}, {768, 1024}},
         {0, 0},
         {10, 20}},
        {"layer turning about its centre",
         {768, 1024},
         {0.5f, 0.5f},
         {0, 0},
         1,
         1,
         180,
         true,
         {{0, 0}, {768, 1024}},
         {0, 0},
         {768, 1024}},
        {"layer halved about its centre",
         {768, 1024},
         {0.5f, 0.5f},
         {10, 0},
         0.5f,
         0.5f,
         0,
         true,
         {{202, 256}, {384, 512}},
         {0, 0},
         {202, 256}},
        {"scene squeezed with its top edge kept",
         {768, 1024},
         {0.5f, 1.0f},
         {0, 0},
         1,
         0.75f,
         0,
         true,
         {{0, 256}, {768, 768}},
         {0, 1024},
         {0, 1024}},
    };
    for (const Placement& c : cases) {
        SCOPED_TRACE(c.what);
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setIgnoresAnchorForPosition(c.ignoresAnchor);
        node->setPosition(c.position);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        // The box keeps a positive size under mirroring; only its origin and the mapping of points
        // change.
        const Rect box = node->boundingBox();
        EXPECT_NEAR(box.origin.x, c.box.origin.x, 1e-3f);
        EXPECT_NEAR(box.origin.y, c.box.origin.y, 1e-3f);
        EXPECT_NEAR(box.size.width, c.box.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.box.size.height, 1e-3f);
        // The node has no parent, so world space here is the same as the parent's space in the
        // table.
        const Vec2 p = node->convertToWorldSpace(c.local);
        EXPECT_NEAR(p.x, c.inParent.x, 1e-3f);
        EXPECT_NEAR(p.y, c.inParent.y, 1e-3f);
        // The zero scale row has no inverse, so a round trip cannot bring its point back. The
        // others allow a wider error because the point goes through two transforms.
        if (node->nodeToWorldTransform().isInvertible()) {
            const Vec2 back = node->convertToNodeSpace(p);
            EXPECT_NEAR(back.x, c.local.x, 1e-2f);
            EXPECT_NEAR(back.y, c.local.y, 1e-2f);
        }
    }
}

TEST_F(NodeTest, LayersAndScenesAreWindowSizedAndTurnAboutTheirCentre) {
    // The casts give both list entries one type, which the braced list in the loop needs.
    for (Node* node : {static_cast<Node*>(Layer::create()), static_cast<Node*>(Scene::create())}) {
        EXPECT_EQ(node->contentSize(), director().winSize());
        EXPECT_TRUE(node->ignoresAnchorForPosition());
        EXPECT_EQ(node->anchorPoint(), (Vec2{0.5f, 0.5f}));
        EXPECT_EQ(node->position(), (Vec2{0.0f, 0.0f}));
    }
    EXPECT_EQ(Sprite::create()->anchorPoint(), (Vec2{0.5f, 0.5f}));
}

// The child's origin (10, 0) is doubled to (20, 0), turned clockwise to (0, -20) and moved to
// (100, 80). Going back, (104, 80) is (4, -20) from the parent, which turns back to (20, 4),
// halves to (10, 2) and, less the child's position, gives (0, 2).
TEST_F(NodeTest, ConversionsThroughTheTreeCompose) {
    Node* parent = Node::create();
    parent->setPosition({100.0f, 100.0f});
    parent->setRotation(90.0f);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition({10.0f, 0.0f});
    child->setContentSize({4.0f, 4.0f});
    parent->addChild(child);
    const Vec2 world = child->convertToWorldSpace({0.0f, 0.0f});
    EXPECT_NEAR(world.x, 100.0f, 1e-4f);
    EXPECT_NEAR(world.y, 80.0f, 1e-4f);
    const Vec2 local = child->convertToNodeSpace({104.0f, 80.0f});
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 2.0f, 1e-4f);
    EXPECT_TRUE(child->containsWorldPoint({104.0f, 80.0f}));
    // (110, 80) maps to (0, 5) in the child, beyond its height of 4.
    EXPECT_FALSE(child->containsWorldPoint({110.0f, 80.0f}));
}

// Converting into a squashed node would divide by a determinant of zero or close to it. The rows
// cover exact zeros on the node or its parent, a negative zero, and scales so small that their
// product leaves the normal float range: 1e-20 x 1e-20 is 1e-40, and 1e-30 x 1e-30 underflows to
// 0.
TEST_F(NodeTest, SquashedNodesAreNeverHitAndNeverGiveNaN) {
    struct Squash {
        float scaleX, scaleY, parentScale;
    };
    const Squash cases[] = {{0, 1, 1},           {1, 0, 1},           {0, 0, 1},    {1, 1, 0},
                            {1e-20f, 1e-20f, 1}, {1e-30f, 1, 1e-30f}, {-0.0f, 1, 1}};
    for (const Squash& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.scaleX << " " << c.scaleY << " " << c.parentScale);
        Node* parent = Node::create();
        parent->setScale(c.parentScale);
        parent->setPosition({100000000.0f, 5.0f});  // hidden far away, as the game does
        Node* node = Node::create();
        node->setContentSize({100.0f, 100.0f});
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        parent->addChild(node);
        for (const Vec2 p : {Vec2{0.0f, 0.0f}, Vec2{100000000.0f, 5.0f}, Vec2{-1e9f, 1e9f}}) {
            const Vec2 local = node->convertToNodeSpace(p);
            // Conversion into the node must give finite numbers even without an inverse, as a NaN
            // would make every later comparison false.
            EXPECT_TRUE(std::isfinite(local.x) && std::isfinite(local.y)) << p.x << "," << p.y;
            const Vec2 world = node->convertToWorldSpace(p);
            EXPECT_FALSE(std::isnan(world.x) || std::isnan(world.y));
        }
        // -0.0f equals 0.0f, so the negative zero row is checked here too. The tiny but nonzero
        // scales are left out, since this rule is only about nodes of no extent.
        if (c.scaleX == 0.0f || c.scaleY == 0.0f || c.parentScale == 0.0f) {
            // Even the point the node itself maps its origin to must not count as a hit.
            EXPECT_FALSE(node->containsWorldPoint(node->convertToWorldSpace({0.0f, 0.0f})));
            EXPECT_FALSE(node->containsWorldPoint({100000000.0f, 5.0f}));
        }
        // The parent's scale plays no part here, because the bounding box is in the parent's space
        // and holds only the node's own scale.
        if (c.scaleX == 0.0f || c.scaleY == 0.0f) {
            EXPECT_TRUE(node->boundingBox().isEmpty());
        }
    }
}

// A refused call leaves the old value whole: the bad x in setPosition also keeps the good y of 1
// from being stored. A negative size is refused as well, though it is finite.
TEST_F(NodeTest, NonFiniteValuesAreRefused) {
    LogCapture log;
    Node* node = Node::create();
    const float nan = std::nanf("");
    node->setPosition({nan, 1.0f});
    node->setScale(nan);
    node->setRotation(INFINITY);
    node->setContentSize({-1.0f, 5.0f});
    node->setAnchorPoint({0.5f, nan});
    EXPECT_EQ(node->position(), (Vec2{0.0f, 0.0f}));
    EXPECT_EQ(node->scaleX(), 1.0f);
    EXPECT_EQ(node->rotation(), 0.0f);
    EXPECT_EQ(node->contentSize(), (Size{0.0f, 0.0f}));
    // At least five, because one refused call may log more than one line.
    EXPECT_GE(log.count("petal.node"), 5u);
}

// Counts enter and exit calls and runs `onEnterHook` inside its own onEnter.
class Counter : public Node {
  public:
    int enters = 0;
    int exits = 0;
    std::function<void(Counter&)> onEnterHook;
    // Runs before Node::onExit, so the hook can change the tree while this node's own exit is
    // still under way.
    std::function<void(Counter&)> onExitHook;
    // The base call comes first, so the hook finds the node already entered and may add siblings
    // or remove itself.
    void onEnter() override {
        Node::onEnter();
        ++enters;
        if (onEnterHook) {
            onEnterHook(*this);
        }
    }
    void onExit() override {
        ++exits;
        if (onExitHook) {
            onExitHook(*this);
        }
        Node::onExit();
    }
};

// The child list changes while the parent is walking it. On entering, `first` adds a sibling and
// removes itself: `second` must not be skipped, and `added`, which enters on being added, must not
// be entered again by the walk. On leaving, `second` removes `added`, which must still exit
// exactly once.
TEST_F(NodeTest, TreeChangesDuringEnterAndExitReachEveryChildOnce) {
    Scene* scene = runSceneWith(nullptr);
    Node* parent = Node::create();
    Counter* first = createNode<Counter>();
    Counter* second = createNode<Counter>();
    Counter* added = createNode<Counter>();
    parent->addChild(first);
    parent->addChild(second);
    first->onEnterHook = [&](Counter& self) {
        if (added->parent() == nullptr) {
            self.parent()->addChild(added, 10);  // enters at once, and only once
        }
        self.removeFromParent();  // the sibling after it must still enter
    };
    scene->addChild(parent);
    // `first` can still be read after its removal because no frame has run since it was made, so
    // the pool still holds it.
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(second->enters, 1);
    EXPECT_EQ(added->enters, 1);
    EXPECT_TRUE(second->isRunning());

    // `added` has z-order 10 and comes after `second`, so it is removed before the exit walk gets
    // to it.
    second->onExitHook = [&](Counter&) { added->removeFromParent(); };
    parent->removeFromParent();
    EXPECT_FALSE(second->isRunning());
    EXPECT_EQ(added->exits, 1);
    EXPECT_FALSE(added->isRunning());
}

// Each node starts with a reference owned by the pool, which the end of the frame gives up. Only a
// parent or a RefPtr carries a node past that point, so the loose one dies in the first step and
// the other two live.
TEST_F(NodeTest, UnparentedNodeIsFreedAtTheEndOfItsFrameAndParentedOneLives) {
    Scene* scene = runSceneWith(nullptr);
    bool looseGone = false;
    bool keptGone = false;
    bool heldGone = false;
    Watched<Node>::create(&looseGone);
    Node* kept = Watched<Node>::create(&keptGone);
    scene->addChild(kept);
    RefPtr<Node> held(Watched<Node>::create(&heldGone));
    EXPECT_FALSE(looseGone);
    director().mainLoopStep();
    EXPECT_TRUE(looseGone);
    EXPECT_FALSE(keptGone);
    EXPECT_FALSE(heldGone);
    // More frames must not release the node again; the pool gives up its reference once.
    director().runFrames(10);
    EXPECT_FALSE(keptGone);
    // The pool's reference is gone and the scene holds the one that is left.
    EXPECT_EQ(kept->referenceCount(), 1);
    kept->removeFromParent();  // the parent held the only reference
    // The node goes at once on removal, with no frame step in between.
    EXPECT_TRUE(keptGone);
    held.reset();
    EXPECT_TRUE(heldGone);
}

}  // namespace
}  // namespace petal::test
