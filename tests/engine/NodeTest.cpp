/*
 * Tests Node geometry, child order, tags, colour cascading, lifecycle callbacks, reference
 * counting and the Vector container. NodeTransform runs a table of anchor, scale, rotation and
 * position cases under a plain parent and then under a moved, scaled and rotated root. It compares
 * results through the near() helpers, which allow a tolerance and print both values on failure.
 * The NodeTree tests use EngineFixture's runNewScene and ct::stepFrames, so actions, timers and
 * the autorelease pool run frame by frame. Counted<Node> is read through alive(), which the tests
 * treat as the number of such nodes still in existence.
 */
#include <cmath>
#include <string>
#include <vector>

#include "2d/CallFunc.h"
#include "2d/DelayTime.h"
#include "2d/LayerColor.h"
#include "2d/Node.h"
#include "2d/Sequence.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouchOneByOne.h"
#include "base/Touch.h"
#include "EngineFixture.h"
#include "base/AutoreleasePool.h"

using namespace cocos2d;
namespace ct = cocos2d::testing;

namespace {

::testing::AssertionResult near(const Vec2& a, const Vec2& b, float eps = 1e-3f)
{
    if (std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

::testing::AssertionResult near(const Rect& a, const Rect& b, float eps = 1e-3f)
{
    if (std::fabs(a.origin.x - b.origin.x) <= eps && std::fabs(a.origin.y - b.origin.y) <= eps &&
        std::fabs(a.size.width - b.size.width) <= eps && std::fabs(a.size.height - b.size.height) <= eps) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.origin.x << ", " << a.origin.y << ", " << a.size.width << ", "
                                         << a.size.height << ") vs (" << b.origin.x << ", " << b.origin.y << ", "
                                         << b.size.width << ", " << b.size.height << ")";
}

struct TransformCase {
    const char* name;
    Vec2 anchor;
    bool ignoreAnchor;
    float scale;
    float rotation;
    Vec2 position;
    Size size;
    Rect expectedBox;
    Vec2 localPoint;       // a point in the node's space...
    Vec2 expectedInParent; // ...and where it lands in the parent's
};

class NodeTransform : public ::testing::TestWithParam<TransformCase> {};

TEST_P(NodeTransform, BoundingBoxAndConversions)
{
    const TransformCase& c = GetParam();
    Node* parent = Node::create();
    Node* node = Node::create();
    parent->addChild(node);
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->ignoreAnchorPointForPosition(c.ignoreAnchor);
    node->setScale(c.scale);
    node->setRotation(c.rotation);
    node->setPosition(c.position);

    EXPECT_TRUE(near(node->getBoundingBox(), c.expectedBox)) << c.name;
    EXPECT_TRUE(near(node->convertToWorldSpace(c.localPoint), c.expectedInParent)) << c.name;
    EXPECT_TRUE(near(node->convertToNodeSpace(c.expectedInParent), c.localPoint)) << c.name;

    // The same under a moved, scaled, rotated grandparent: conversions go
    // through every ancestor and invert each other.
    Node* root = Node::create();
    root->addChild(parent);
    root->setPosition(100, 50);
    root->setScale(2.0f);
    root->setRotation(30);
    Vec2 world = node->convertToWorldSpace(c.localPoint);
    EXPECT_TRUE(near(node->convertToNodeSpace(world), c.localPoint)) << c.name;
    // The parent has no transform of its own, so converting the world point into its space gives
    // back the same image as under no root.
    EXPECT_TRUE(near(parent->convertToNodeSpace(world), c.expectedInParent)) << c.name;
}

// A centre anchor on a 40 x 20 node sits at (20, 10), so position (100, 200) gives a box at (80,
// 190). Scaled by 1.5 the box is 60 x 30 at (70, 185), and local (40, 20), which lies (20, 10)
// past the anchor, lands at (100, 200) + (30, 15) = (130, 215). At 90 degrees clockwise, local
// (40, 10) is 20 right of the anchor and lands 20 below it, at (100, 180).
INSTANTIATE_TEST_SUITE_P(
    Geometry, NodeTransform,
    ::testing::Values(
        TransformCase{"centre anchor", Vec2(0.5f, 0.5f), false, 1, 0, Vec2(100, 200), Size(40, 20),
                      Rect(80, 190, 40, 20), Vec2(0, 0), Vec2(80, 190)},
        TransformCase{"centre anchor scaled: (x - s*w/2, y - s*h/2, s*w, s*h)", Vec2(0.5f, 0.5f), false, 1.5f, 0,
                      Vec2(100, 200), Size(40, 20), Rect(70, 185, 60, 30), Vec2(40, 20), Vec2(130, 215)},
        TransformCase{"rotation is clockwise about the anchor", Vec2(0.5f, 0.5f), false, 1, 90, Vec2(100, 200),
                      Size(40, 20), Rect(90, 180, 20, 40), Vec2(40, 10), Vec2(100, 180)},
        TransformCase{"half turn", Vec2(0.5f, 0.5f), false, 1, 180, Vec2(0, 0), Size(40, 20),
                      Rect(-20, -10, 40, 20), Vec2(0, 0), Vec2(20, 10)},
        TransformCase{"bottom-left anchor", Vec2(0, 0), false, 2, 0, Vec2(10, 10), Size(40, 20),
                      Rect(10, 10, 80, 40), Vec2(40, 20), Vec2(90, 50)},
        TransformCase{"anchor ignored: placed by the lower-left corner", Vec2(0.5f, 0.5f), true, 1, 0,
                      Vec2(0, 300), Size(640, 1136), Rect(0, 300, 640, 1136), Vec2(0, 0), Vec2(0, 300)}),
    [](const ::testing::TestParamInfo<TransformCase>& info) { return "case" + std::to_string(info.index); });

class NodeTree : public EngineFixture {};

TEST_F(NodeTree, DrawOrderIsAscendingZWithTiesInArrivalOrder)
{
    Scene* scene = runNewScene();
    Node* parent = Node::create();
    scene->addChild(parent);
    // Indices 0 to 5 get z 3, -1, 0, 3, 0 and -5. Setting node 2 to z 0 again puts it after node
    // 4, so the draw order checked is 5, 1, the parent, 4, 2, 0, 3: negative z before the parent,
    // and ties in the order they arrived at their z.
    const int zs[] = {3, -1, 0, 3, 0, -5};
    std::vector<Node*> nodes;
    for (int z : zs) {
        Node* child = Node::create();
        parent->addChild(child, z);
        nodes.push_back(child);
    }
    // A child moved to z 0 goes after the children already at 0.
    nodes[2]->setLocalZOrder(0);
    ct::stepFrames(1);
    parent->visit(nullptr, DrawContext());
    auto order = [&](int i) { return nodes[i]->getDrawOrder(); };
    EXPECT_LT(order(5), order(1));
    EXPECT_LT(order(1), parent->getDrawOrder());  // negative z before the parent
    EXPECT_LT(parent->getDrawOrder(), order(4));
    EXPECT_LT(order(4), order(2));
    EXPECT_LT(order(2), order(0));
    EXPECT_LT(order(0), order(3));
}

TEST_F(NodeTree, TagsAreFirstDirectChildAndZeroIsARealTag)
{
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* deep = Node::create();
    // A new node starts at INVALID_TAG, so the tag 0 given below is a real tag, here shared by a
    // and b.
    EXPECT_EQ(a->getTag(), Node::INVALID_TAG);
    root->addChild(a, 0, 0);
    root->addChild(b, 0, 0);
    a->addChild(deep, 0, 7);
    // Lookup searches direct children only and returns the first match. So the grandchild's tag 7
    // is not found, and removing tag 0 removes a and leaves b as the match.
    EXPECT_EQ(root->getChildByTag(0), a);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    root->removeChildByTag(0);
    EXPECT_EQ(root->getChildByTag(0), b);
}

TEST_F(NodeTree, ColourAndOpacityCascadeOnlyWhereAsked)
{
    Node* root = Node::create();
    Node* mid = Node::create();
    Node* leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    root->setColor(Color3B(0, 0, 0));
    root->setOpacity(100);
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);
    mid->setCascadeColorEnabled(true);
    mid->setCascadeOpacityEnabled(true);
    mid->setColor(Color3B(255, 0, 128));
    mid->setOpacity(128);
    leaf->setColor(Color3B(128, 255, 255));
    // Cascaded colour multiplies channel by channel over 255: mid (255, 0, 128) with leaf (128,
    // 255, 255) gives (128, 0, 128). The leaf keeps its own opacity of 255, so it shows mid's 128
    // unchanged.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B(128, 0, 128));
    EXPECT_EQ(leaf->getDisplayedOpacity(), 128);
    // root does not cascade, so its black never reaches mid.
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTree, EnterAndExitFollowTheRunningScene)
{
    // Logs its own enter and exit only after the base call, so the log shows whether its children
    // were entered or left before it.
    struct Probe : Node {
        std::vector<std::string>* log = nullptr;
        std::string name;
        void onEnter() override
        {
            Node::onEnter();
            log->push_back("enter " + name);
        }
        void onExit() override
        {
            Node::onExit();
            log->push_back("exit " + name);
        }
    };
    std::vector<std::string> log;
    auto make = [&](const char* name) {
        auto* p = new Probe();
        p->log = &log;
        p->name = name;
        // Puts the new probe in the autorelease pool, which drops the reference from new when it
        // drains.
        p->autorelease();
        return p;
    };
    Scene* scene = runNewScene();
    Probe* a = make("a");
    Probe* b = make("b");
    a->addChild(b);
    EXPECT_TRUE(log.empty());
    scene->addChild(a);  // joining a running parent enters the subtree at once
    EXPECT_TRUE(a->isRunning() && b->isRunning());
    a->removeFromParentAndCleanup(true);
    EXPECT_FALSE(a->isRunning() || b->isRunning());
    // Children enter and exit inside the base call, before the override logs.
    EXPECT_EQ(log, std::vector<std::string>({"enter b", "enter a", "exit b", "exit a"}));
}

TEST_F(NodeTree, ReferenceCountsAndTheAutoreleasePool)
{
    using C = Counted<Node>;
    const int before = C::alive();
    Node* parent = C::create();
    Node* child = C::create();
    // create() returns one reference, held by the autorelease pool, and retain and addChild each
    // add one. Draining the pool at the end of the frame removes the create() reference, so the
    // child is held only by its parent and the parent only by the explicit retain.
    EXPECT_EQ(parent->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(parent));
    parent->retain();
    parent->addChild(child);
    EXPECT_EQ(child->getReferenceCount(), 2u);
    ct::stepFrames(1);  // the pool drains at the end of the frame
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(C::alive(), before + 2);
    // Removing the child drops its last reference and destroys it; release then does the same for
    // the parent.
    parent->removeChild(child);
    EXPECT_EQ(C::alive(), before + 1);
    parent->release();
    EXPECT_EQ(C::alive(), before);
}

TEST_F(NodeTree, DeepTreesTransformAndTearDown)
{
    Scene* scene = runNewScene();
    Node* top = LayerColor::create(Color4B(255, 0, 0, 255), 10, 10);
    top->setCascadeColorEnabled(true);
    scene->addChild(top);
    Node* current = top;
    // Each of the 400 nested nodes sits one point right of its parent, and the test expects the
    // deepest at world (400, 0). Every level cascades colour, so the layer's red reaches the
    // bottom.
    const int depth = 400;
    for (int i = 0; i < depth; ++i) {
        Node* next = Node::create();
        next->setPosition(1, 0);
        next->setCascadeColorEnabled(true);
        current->addChild(next);
        current = next;
    }
    ct::stepFrames(2);
    EXPECT_TRUE(near(current->convertToWorldSpace(Vec2::ZERO), Vec2(depth, 0)));
    EXPECT_EQ(current->getDisplayedColor(), Color3B(255, 0, 0));
    EXPECT_TRUE(current->isRunning());
    top->removeFromParent();
}

TEST_F(NodeTree, RemovalFromInsideCallbacks)
{
    using C = Counted<Node>;
    Scene* scene = runNewScene();
    const int before = C::alive();
    Node* parent = C::create();
    scene->addChild(parent);
    Node* self = C::create();
    Node* sibling = C::create();
    parent->addChild(self);
    parent->addChild(sibling);
    // Its own action removes the node, its sibling and then their parent.
    self->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([self, sibling, parent] {
                                         sibling->removeFromParent();
                                         self->removeFromParent();
                                         parent->removeFromParent();
                                     }),
                                     nullptr));
    // A timer on another node that empties the sibling's subtree meanwhile.
    Node* timerOwner = C::create();
    sibling->addChild(timerOwner);
    // The timer, with zero delay against the action's 0.05 s, removes timerOwner, its own node,
    // from inside its own callback.
    timerOwner->scheduleOnce([sibling](float) { sibling->removeAllChildren(); }, 0.0f, "empty");
    ct::stepFrames(10);
    // After ten frames every counted node must be destroyed, including those removed from inside
    // their own action or timer.
    EXPECT_EQ(scene->getChildrenCount(), 0);
    EXPECT_EQ(C::alive(), before);
}

}  // namespace

// What a layer written the usual way reaches for through its own node: its
// dispatcher, the touch in its own space, its scene, a child by name, a new z.
TEST_F(NodeTree, ALayerFindsItsDispatcherSceneAndTouchInItsOwnSpace)
{
    Scene* scene = runNewScene();
    Node* holder = Node::create();
    holder->setPosition(100, 200);
    holder->setScale(2.0f);
    scene->addChild(holder);
    Node* pad = Node::create();
    pad->setContentSize(Size(40, 20));
    pad->setAnchorPoint(Vec2(0.5f, 0.5f));
    pad->setPosition(30, 40);
    holder->addChild(pad);

    EXPECT_EQ(pad->getEventDispatcher(), Director::getInstance()->getEventDispatcher());
    EXPECT_EQ(pad->getScene(), scene);
    EXPECT_EQ(Node::create()->getScene(), nullptr);
    // The anchor (0.5, 0.5) of a 40 x 20 node is (20, 10) in points, and a node in no scene
    // reports no scene.
    EXPECT_TRUE(near(pad->getAnchorPointInPoints(), Vec2(20, 10)));

    Vec2 inNode(-1, -1);
    Vec2 fromAnchor(-1, -1);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* touch, Event*) {
        inNode = pad->convertTouchToNodeSpace(touch);
        fromAnchor = pad->convertTouchToNodeSpaceAR(touch);
        return true;
    };
    pad->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, pad);
    // The pad's lower-left corner is at holder (10, 30), world (120, 260).
    ct::touchBegan(Vec2(130, 270));
    ct::touchEnded(Vec2(130, 270));
    ct::stepFrames(1);
    // Touch (130, 270) is (10, 10) past the pad's corner in world space. The holder's scale of 2
    // halves that to (5, 5) in the pad, and taking away the anchor (20, 10) gives (-15, -5).
    EXPECT_TRUE(near(inNode, Vec2(5, 5)));
    EXPECT_TRUE(near(fromAnchor, Vec2(-15, -5)));

    Node* a = Node::create();
    a->setName("a");
    Node* b = Node::create();
    holder->addChild(a, 1);
    holder->addChild(b, 1);
    holder->reorderChild(a, 1);  // same z again: now after b
    holder->visit(nullptr, DrawContext());
    EXPECT_LT(b->getDrawOrder(), a->getDrawOrder());
    holder->removeChildByName("a");
    EXPECT_EQ(holder->getChildByName("a"), nullptr);
    // Removing by name also clears the child's parent.
    EXPECT_EQ(a->getParent(), nullptr);

    // Log lines name the class and tag; dumps read the bare class name.
    pad->setTag(7);
    EXPECT_EQ(pad->getDescription(), "<Node | Tag = 7>");
    EXPECT_EQ(ct::className(scene), "Scene");
}

// The sprite lists of the levels: the list holds what it keeps, erasing hands
// back the next position, and a list walked by index may shrink under it.
TEST_F(NodeTree, VectorHoldsWhatItKeepsAndLetsGoOnEraseAndDestruction)
{
    using CountedNode = Counted<Node>;
    // The counter is reset, so the counts below are absolute.
    CountedNode::alive() = 0;
    {
        Vector<Node*> list;
        for (int i = 0; i < 5; ++i) {
            Node* node = CountedNode::create();
            node->setTag(i);
            list.pushBack(node);
        }
        // Draining the pool leaves each node held only by the list, one reference each.
        AutoreleasePool::getInstance()->clear();
        ASSERT_EQ(CountedNode::alive(), 5);
        EXPECT_EQ(list.at(0)->getReferenceCount(), 1u);

        Node* third = list.at(2);
        EXPECT_TRUE(list.contains(third));
        EXPECT_EQ(list.find(third), list.begin() + 2);
        // erase returns an iterator to the element after the erased one, tag 3, and the erased
        // node, held only by the list, is destroyed.
        auto next = list.erase(list.begin() + 2);
        EXPECT_EQ((*next)->getTag(), 3);
        EXPECT_EQ(CountedNode::alive(), 4);

        // Removing tag 0 by value and then the new front, tag 1, by index leaves tags 3 and 4.
        list.eraseObject(list.at(0));
        list.erase(0);
        EXPECT_EQ(CountedNode::alive(), 2);
        ASSERT_EQ(list.size(), 2);
        EXPECT_EQ(list.front()->getTag(), 3);

        // Reversing gives 4, 3 and swapping puts them back to 3, 4.
        list.reverse();
        list.swap(0, 1);
        EXPECT_EQ(list.front()->getTag(), 3);
        EXPECT_EQ((*list.rbegin())->getTag(), 4);

        // The copy holds its own references, so clearing the original destroys nothing.
        Vector<Node*> copy(list);
        list.clear();
        EXPECT_EQ(CountedNode::alive(), 2);
        // Erasing shrinks the list under the index; i-- makes the loop look at the same index
        // again, where the next element has moved, instead of skipping it.
        for (ssize_t i = 0; i < copy.size(); ++i) {
            if (copy.at(i)->getTag() == 3) {
                copy.erase(i--);
            }
        }
        EXPECT_EQ(CountedNode::alive(), 1);
    }
    // Leaving the scope destroys the copy, which releases the last node.
    EXPECT_EQ(CountedNode::alive(), 0);
}
