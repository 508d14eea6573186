// Actions in game time: steps of 1/60 s through the director's action manager.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "2d/Actions.h"
#include "2d/Node.h"
#include "2d/Scene.h"
#include "base/AutoreleasePool.h"
#include "base/Director.h"

using namespace cocos2d;

namespace {

// One frame at 60 frames a second; frames() advances the action manager by this step each time, so
// test times are counted in these frames.
constexpr float kFrame = 1.0f / 60;

// Updates an action of `seconds` takes: its first step applies t = 0 and uses
// no time, then one per 1/60 s.
int updatesFor(float seconds)
{
    // The first update only applies t = 0, so a duration of s needs one extra update on top of
    // s*60 frames. The 1e-3 keeps float error from adding a frame: 0.5 s gives 0.5*60 = 30,
    // ceil(29.999) = 30, so 31 updates; 0.06 s gives ceil(3.599) = 4, so 5 updates.
    return 1 + static_cast<int>(std::ceil(seconds * 60 - 1e-3));
}

// Each test starts from a freshly reset director and its action manager, with one default node
// that most tests animate.
class ActionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::resetForTesting();
        manager = Director::getInstance()->getActionManager();
        node = Node::create();
        // Node::create hands back an autoreleased node. Retaining it keeps the default node alive
        // when a test clears the autorelease pool. The release in TearDown balances this.
        node->retain();
    }
    void TearDown() override
    {
        node->release();
        Director::resetForTesting();
    }

    // Runs the action on a target that is not paused.
    void start(Action* action, Node* target = nullptr) { manager->addAction(action, target ? target : node, false); }
    // Drives the action manager directly, so these frames run whether or not the node is on a
    // running scene.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            manager->update(kFrame);
        }
    }
    // Counts the actions still held for the target. An action that has finished is no longer
    // counted, which is how the tests tell an action has ended.
    ssize_t running(Node* target = nullptr) const
    {
        return manager->getNumberOfRunningActionsInTarget(target ? target : node);
    }

    ActionManager* manager = nullptr;
    Node* node = nullptr;
};

// One row of the duration table. setup puts the target in its starting state, make builds a new
// action for each run, seconds is the expected duration and expectEnd checks the exact final
// values.
struct TimedCase {
    std::string name;
    std::function<void(Node*)> setup;
    std::function<FiniteTimeAction*()> make;
    float seconds;
    std::function<void(Node*)> expectEnd;
};

TEST_F(ActionTest, EachKindLastsItsDurationAndEndsExactlyOnItsEndValue)
{
    // Builds a setup function that places the node at (x, y) before the action starts.
    const auto at = [](float x, float y) { return [=](Node* n) { n->setPosition(x, y); }; };
    const auto none = [](Node*) {};
    const std::vector<TimedCase> cases = {
        {"MoveTo", at(10, 20), [] { return MoveTo::create(0.5f, Vec2(100.3f, -40.7f)); }, 0.5f,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(100.3f, -40.7f)); }},
        {"MoveBy", at(10, 20), [] { return MoveBy::create(0.25f, Vec2(30, 40)); }, 0.25f,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(40, 60)); }},
        {"ScaleTo", none, [] { return ScaleTo::create(0.3f, 1.2f); }, 0.3f,
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 1.2f); EXPECT_EQ(n->getScaleY(), 1.2f); }},
        {"ScaleTo xy", [](Node* n) { n->setScale(0.7f); }, [] { return ScaleTo::create(0.5f, 0.9f, 0.18f); }, 0.5f,
         [](Node* n) { EXPECT_EQ(n->getScaleX(), 0.9f); EXPECT_EQ(n->getScaleY(), 0.18f); }},
        {"ScaleBy", [](Node* n) { n->setScale(0.5f); }, [] { return ScaleBy::create(0.2f, 3.0f); }, 0.2f,
         [](Node* n) { EXPECT_EQ(n->getScale(), 1.5f); }},
        {"RotateTo", none, [] { return RotateTo::create(0.06f, -24); }, 0.06f,
         [](Node* n) { EXPECT_EQ(n->getRotation(), -24.0f); }},
        {"RotateBy", none, [] { return RotateBy::create(1.0f, 450); }, 1.0f,
         [](Node* n) { EXPECT_EQ(n->getRotation(), 450.0f); }},
        {"FadeTo", none, [] { return FadeTo::create(0.4f, 100); }, 0.4f,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.5f); }, 0.5f,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"FadeOut", none, [] { return FadeOut::create(1.0f); }, 1.0f,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"TintTo", none, [] { return TintTo::create(0.3f, 42, 42, 42); }, 0.3f,
         [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(42, 42, 42)); }},
        {"DelayTime", at(5, 5), [] { return DelayTime::create(0.8f); }, 0.8f,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(5, 5)); }},
        {"Sequence of scales", none,
         [] { return Sequence::create(ScaleTo::create(0.5f, 0.7f), ScaleTo::create(0.5f, 0.9f),
                                      ScaleTo::create(0.5f, 0.8f), nullptr); },
         1.5f, [](Node* n) { EXPECT_EQ(n->getScale(), 0.8f); }},
        {"Sequence ending in instants", at(0, 0),
         [] { return Sequence::create(MoveBy::create(0.3f, Vec2(9, 9)), Place::create(Vec2(1, 2)), Hide::create(),
                                      nullptr); },
         0.3f, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1, 2)); EXPECT_FALSE(n->isVisible()); }},
        {"Spawn", at(10, 20),
         [] { return Spawn::create(MoveBy::create(0.5f, Vec2(100, 0)), RotateBy::create(0.25f, 90), nullptr); },
         0.5f, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 20)); EXPECT_EQ(n->getRotation(), 90.0f); }},
        {"Repeat", at(10, 0), [] { return Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4); }, 1.0f,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(50, 0)); }},
        {"JumpBy", at(10, 20), [] { return JumpBy::create(0.5f, Vec2(60, 0), 40, 2); }, 0.5f,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(70, 20)); }},
        {"JumpTo", at(10, 20), [] { return JumpTo::create(0.5f, Vec2(-3, 7), 40, 3); }, 0.5f,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-3, 7)); }},
        {"Blink", none, [] { return Blink::create(0.5f, 5); }, 0.5f, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"EaseBackOut(MoveTo)", at(0, 0), [] { return EaseBackOut::create(MoveTo::create(0.6f, Vec2(0, 1136))); },
         0.6f, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(0, 1136)); }},
        {"EaseSineInOut(ScaleTo)", none, [] { return EaseSineInOut::create(ScaleTo::create(0.4f, 0.6f)); }, 0.4f,
         [](Node* n) { EXPECT_EQ(n->getScale(), 0.6f); }},
    };
    // Each case gets a reset director and its own target, so no action from an earlier row is
    // still running on the node being checked.
    for (const TimedCase& c : cases) {
        SCOPED_TRACE(c.name);
        Director::resetForTesting();
        Node* target = Node::create();
        c.setup(target);
        FiniteTimeAction* action = c.make();
        // For a Sequence, Spawn or Repeat, the reported duration is checked as well as the
        // per-frame timing. The 1.5 s sequence is three 0.5 s scales, and Repeat is four runs of
        // 0.25 s.
        EXPECT_FLOAT_EQ(action->getDuration(), c.seconds);
        start(action, target);
        // One update short of the full count the action must still be running, and the next update
        // must end it. MoveTo 0.5 s runs 30 updates here and ends on the 31st.
        frames(updatesFor(c.seconds) - 1);
        EXPECT_EQ(running(target), 1) << "ended early";
        frames(1);
        EXPECT_EQ(running(target), 0) << "did not end on time";
        c.expectEnd(target);
    }
}

TEST_F(ActionTest, DurationsHoldForOtherFrameSteps)
{
    // Float sums of the steps land a hair short of or past the duration.
    for (float dt : {1.0f / 30, 0.1f, 0.05f}) {
        for (float seconds : {0.3f, 0.7f, 1.1f}) {
            SCOPED_TRACE(std::to_string(dt) + " s steps, " + std::to_string(seconds) + " s");
            Node* target = Node::create();
            start(MoveTo::create(seconds, Vec2(10, 10)), target);
            // lround, not truncation, because seconds/dt in float can come out as 2.9999 or
            // 3.0001.
            const int steps = static_cast<int>(std::lround(seconds / dt));
            for (int i = 0; i < steps; ++i) {
                manager->update(dt);
            }
            EXPECT_EQ(running(target), 1);
            manager->update(dt);
            EXPECT_EQ(running(target), 0);
        }
    }
    // Time left over at the end of a loop goes into the next one.
    std::vector<int> calledAt;
    int update = 0;
    start(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { calledAt.push_back(update); }), nullptr)));
    for (update = 1; update <= 11; ++update) {
        manager->update(0.1f);
    }
    // Update k has used (k-1)*0.1 s, so the callback fires where that first reaches each multiple
    // of 0.25. Update 4 has 0.3 s, update 6 has 0.5 s, update 9 has 0.8 s and update 11 has 1.0 s.
    // If the 0.05 s left over after update 4 were dropped, the later calls would slip.
    EXPECT_EQ(calledAt, (std::vector<int>{4, 6, 9, 11}));
}

TEST_F(ActionTest, InstantActionsActOnTheirFirstStepNotWhenRun)
{
    int calls = 0;
    // Running an action only registers it. The callback and the hide wait for the manager's next
    // update.
    start(CallFunc::create([&] { ++calls; }));
    start(Hide::create());
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(node->isVisible());
    frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(running(), 0);
}

// An autoreleased node that records, in order, which of its selector callbacks was called and with
// which sender name.
class Receiver : public Node {
public:
    static Receiver* create()
    {
        auto* receiver = new Receiver();
        receiver->autorelease();
        return receiver;
    }
    void onDone() { calls.push_back("done"); }
    void onDoneWith(Node* sender) { calls.push_back(sender ? sender->getName() : "null"); }
    std::vector<std::string> calls;
};

TEST_F(ActionTest, SelectorCallbacksCallTheirReceiverWhichTheyKeepAlive)
{
    Receiver* receiver = Receiver::create();
    node->setName("runner");
    const unsigned int before = receiver->getReferenceCount();
    start(Sequence::create(CallFunc::create(receiver, callfunc_selector(Receiver::onDone)),
                           CallFuncN::create(receiver, callfuncN_selector(Receiver::onDoneWith)), nullptr));
    // Each of the two callback actions takes one reference on its receiver. That keeps the
    // receiver alive while the sequence is pending.
    EXPECT_EQ(receiver->getReferenceCount(), before + 2);
    frames(1);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"done", "runner"}));
}

TEST_F(ActionTest, CallbacksInASequenceRunOnTheFrameTheirTimeIsReached)
{
    std::vector<int> calledAt;
    int frame = 0;
    start(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { calledAt.push_back(frame); }),
                           DelayTime::create(0.25f), CallFunc::create([&] { calledAt.push_back(frame); }), nullptr));
    for (frame = 1; frame <= 60; ++frame) {
        manager->update(kFrame);
    }
    // Expected frames 31 and 46. 0.75*60 = 45, plus the first update that uses no time, gives 46.
    EXPECT_EQ(calledAt, (std::vector<int>{updatesFor(0.5f), updatesFor(0.75f)}));
}

TEST_F(ActionTest, AnActionInASequenceStartsFromWhereThePreviousOneLeftTheNode)
{
    Vec2 seenByCallback;
    start(Sequence::create(MoveTo::create(0.2f, Vec2(100, 0)), MoveBy::create(0.2f, Vec2(0, 50)),
                           CallFuncN::create([&](Node* n) { seenByCallback = n->getPosition(); }), nullptr));
    // updatesFor(0.4) = 25 updates covers both 0.2 s moves. The MoveBy then adds (0, 50) to the
    // (100, 0) the MoveTo left behind.
    frames(updatesFor(0.4f));
    EXPECT_EQ(seenByCallback, Vec2(100, 50));
}

TEST_F(ActionTest, ConcurrentMovesAddUp)
{
    start(MoveTo::create(1.0f, Vec2(100, 0)));
    // After 31 updates, 30 frames = 0.5 s of the 1 s move have passed, so x is 50.
    frames(31);
    // A second move to a place, started halfway, fixes its own offset and adds it.
    start(MoveTo::create(0.5f, Vec2(node->getPositionX(), 70)));
    // The second move works out its offset (0, 70) at its start and adds a share of it each frame.
    // The first move ends after 30 of these 31 updates, and together they reach (100, 70).
    frames(updatesFor(0.5f));
    EXPECT_EQ(running(), 0);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 70, 1e-3);
}

TEST_F(ActionTest, AMoveKeepsWhatTheGameMovedMeanwhile)
{
    start(MoveBy::create(0.5f, Vec2(100, 0)));
    // Sixteen updates give 15 frames of the 30 the move needs. The manual change of y in the
    // middle is kept, because the move only adds its own offset.
    frames(16);
    node->setPositionY(node->getPositionY() + 30);
    frames(15);
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(node->getPosition(), Vec2(100, 30));
}

// Each case is start angle, end angle and expected angle at half time. 350 to 10 goes up through
// 360, 10 to 270 turns -100 through -40, and -170 to 170 turns -20 through -180. The final angle
// still equals the requested end value exactly.
TEST_F(ActionTest, RotateToTurnsTheShortestWay)
{
    struct Case {
        float from, to, halfway;
    };
    for (const Case& c : {Case{0, -24, -12}, Case{350, 10, 360}, Case{10, 270, -40}, Case{-170, 170, -180},
                          Case{24, -24, 0}}) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        Node* target = Node::create();
        target->setRotation(c.from);
        start(RotateTo::create(0.5f, c.to), target);
        // updatesFor(0.25) = 16 updates are 15 frames, half of the 0.5 s.
        frames(updatesFor(0.25f));
        EXPECT_NEAR(target->getRotation(), c.halfway, 1e-3);
        frames(updatesFor(0.5f) - updatesFor(0.25f));
        EXPECT_EQ(target->getRotation(), c.to);
        EXPECT_EQ(running(target), 0);
    }
}

TEST_F(ActionTest, AFadeOutStartedAgainMakesTheNodeOpaqueAndEndsASecondLater)
{
    start(FadeOut::create(1.0f));
    frames(31);
    // After 31 updates half the second has passed: 255*0.5 = 127.5.
    ASSERT_NEAR(node->getOpacity(), 128, 1);
    start(FadeOut::create(1.0f));
    // The new fade's first step sets full opacity, overriding the older fade's value on this
    // frame.
    frames(1);
    EXPECT_EQ(node->getOpacity(), 255);
    frames(29);
    // Thirty-one, one and 29 updates make 61, the count a 1 s action needs, so the first fade ends
    // here.
    EXPECT_EQ(running(), 1) << "the first fade has ended";
    // The newer fade has used 29 of its 60 frames, so opacity is about 255*(1-29/60), roughly 132.
    EXPECT_NEAR(node->getOpacity(), 255 * (1 - 29.0 / 60), 1) << "the newest fade decides";
    frames(30);
    EXPECT_GT(node->getOpacity(), 0);
    frames(1);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, EaseBackOutOvershootsThenSettles)
{
    start(EaseBackOut::create(MoveTo::create(0.6f, Vec2(0, 100))));
    float highest = 0;
    for (int i = 0; i < updatesFor(0.6f); ++i) {
        frames(1);
        highest = std::max(highest, node->getPositionY());
    }
    // The curve's peak is above the target: the table below expects 108.77 at half time for this
    // ease.
    EXPECT_GT(highest, 105);
    EXPECT_LT(highest, 115);
    EXPECT_EQ(node->getPositionY(), 100);
}

// The extra first update takes no time. After it, 9 frames are 0.15 s, a quarter of 0.6 s, so each
// check lands on curve time 0.25, 0.5 or 0.75.
TEST_F(ActionTest, EachCurveReachesItsValuesAtAQuarterHalfAndThreeQuartersOfItsTime)
{
    // A rise of 100 over 0.6 s (36 frames): the height after 9, 18 and 27
    // frames is 100 times the curve at 0.25, 0.5 and 0.75.
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float quarter, half, threeQuarters;
    } cases[] = {
        {"linear", [](ActionInterval* a) { return a; }, 25, 50, 75},
        {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 6.25f, 25, 56.25f},
        {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 50, 70.71f, 86.60f},
        {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 12.5f, 50, 87.5f},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 7.61f, 29.29f, 61.73f},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 38.27f, 70.71f, 92.39f},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 14.64f, 50, 85.36f},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 82.32f, 96.88f,
         99.45f},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, -6.41f, -8.77f, 18.26f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 81.74f, 108.77f, 106.41f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Director::resetForTesting();
        Node* target = Node::create();
        start(c.wrap(MoveTo::create(0.6f, Vec2(0, 100))), target);
        frames(1 + 9);
        EXPECT_NEAR(target->getPositionY(), c.quarter, 0.05f);
        frames(9);
        EXPECT_NEAR(target->getPositionY(), c.half, 0.05f);
        frames(9);
        EXPECT_NEAR(target->getPositionY(), c.threeQuarters, 0.05f);
        frames(9);
        EXPECT_NEAR(target->getPositionY(), 100, 0.05f);
    }
}

TEST_F(ActionTest, RepeatForeverKeepsAnExactPeriodAndNeverEnds)
{
    std::vector<int> calledAt;
    int frame = 0;
    start(RepeatForever::create(
        Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] { calledAt.push_back(frame); }), nullptr)));
    for (frame = 1; frame <= 61; ++frame) {
        manager->update(kFrame);
    }
    // A period of 0.25 s is 15 frames, and the first update adds one. Calls land on updates 16,
    // 31, 46 and 61 without drifting.
    EXPECT_EQ(calledAt, (std::vector<int>{16, 31, 46, 61}));
    EXPECT_EQ(running(), 1);
    node->stopAllActions();
    EXPECT_EQ(running(), 0);
}

TEST_F(ActionTest, TaggedActionsCanBeFoundAndStopped)
{
    Action* pulse = RepeatForever::create(RotateBy::create(1.0f, 360));
    pulse->setTag(7);
    start(pulse);
    start(DelayTime::create(5));
    EXPECT_EQ(node->getActionByTag(7), pulse);
    EXPECT_EQ(node->getActionByTag(8), nullptr);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // Stopping tag 7 leaves the untagged 5 s delay running.
    EXPECT_EQ(running(), 1);
}

TEST_F(ActionTest, ClonesRunOnTheirOwnAndReversesUndo)
{
    Node* other = Node::create();
    auto* path = Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), JumpBy::create(0.2f, Vec2(0, 20), 5, 1),
                                  RotateBy::create(0.2f, 30), nullptr);
    start(path);
    // The clone has its own elapsed time, so the two nodes move the same way without sharing
    // state.
    start(path->clone(), other);
    frames(updatesFor(0.6f));
    EXPECT_EQ(node->getPosition(), other->getPosition());
    // The reverse applies the opposite moves in opposite order. The node returns to the origin and
    // rotation 0.
    start(path->reverse());
    frames(updatesFor(0.6f));
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
    EXPECT_EQ(node->getRotation(), 0.0f);
    // An absolute move has no reverse here, and reverse() gives null.
    EXPECT_EQ(MoveTo::create(1, Vec2::ZERO)->reverse(), nullptr);
}

// --- removal and stopping from inside steps --------------------------------

class Probe : public Node {
public:
    // Keeps a pointer to a flag that the destructor sets, so a test can see exactly when the node
    // is freed.
    explicit Probe(bool* destroyed) : _destroyed(destroyed) {}
    ~Probe() override { *_destroyed = true; }
    static Probe* create(bool* destroyed)
    {
        auto* probe = new Probe(destroyed);
        probe->autorelease();
        return probe;
    }

private:
    bool* _destroyed;
};

TEST_F(ActionTest, ANodeWithRunningActionsStaysAliveUntilTheyEnd)
{
    bool destroyed = false;
    Probe* probe = Probe::create(&destroyed);
    start(MoveBy::create(0.1f, Vec2(1, 1)), probe);
    // Clearing the pool drops the autorelease reference. From here only the action manager keeps
    // the probe alive.
    AutoreleasePool::getInstance()->clear();  // the manager's hold is all that is left
    frames(updatesFor(0.1f) - 1);
    EXPECT_FALSE(destroyed);
    frames(1);
    // On the 7th update (updatesFor(0.1)) the move ends, the manager releases its target, and the
    // probe is destroyed.
    EXPECT_TRUE(destroyed);
}

TEST_F(ActionTest, ANodeRemovingItselfFromItsOwnActionStopsCleanly)
{
    bool destroyed = false;
    bool removedSelfDestroyed = false;
    Probe* child = Probe::create(&destroyed);
    Probe* other = Probe::create(&removedSelfDestroyed);
    node->addChild(child);
    node->addChild(other);
    // The pool's reference is gone, so each child lives only while its parent and its running
    // actions hold it.
    AutoreleasePool::getInstance()->clear();  // only the parent holds them now
    int laterCalls = 0;
    start(Spawn::create(MoveBy::create(1.0f, Vec2(50, 0)), RotateBy::create(1.0f, 90), nullptr), child);
    start(Sequence::create(DelayTime::create(0.1f), CallFunc::create([child] { child->removeFromParent(); }),
                           CallFunc::create([&] { ++laterCalls; }), nullptr),
          child);
    start(Sequence::create(DelayTime::create(0.05f), RemoveSelf::create(), CallFunc::create([&] { ++laterCalls; }),
                           nullptr),
          other);
    // On this update the child removes itself at 0.1 s, and the other node's RemoveSelf has
    // already run at 0.05 s. Removal stops all of a node's actions, so the Spawn and the callbacks
    // after the removals never run.
    frames(updatesFor(0.1f));
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(removedSelfDestroyed);
    EXPECT_EQ(laterCalls, 0) << "the removal's cleanup stops the rest of the sequence";
    EXPECT_EQ(node->getChildrenCount(), 0);
}

TEST_F(ActionTest, StoppingAllActionsInsideACallbackStopsTheOthersAtOnce)
{
    int afterStop = 0;
    // This callback stops every action on the node, including the sequence it belongs to and the
    // MoveBy started after it.
    start(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] { node->stopAllActions(); }),
                           CallFunc::create([&] { ++afterStop; }), nullptr));
    start(MoveBy::create(1.0f, Vec2(600, 0)));
    frames(updatesFor(0.1f));
    // The MoveBy has already moved part of the way on this frame. The check below shows it moves
    // no further once stopped.
    const float stoppedAt = node->getPositionX();
    EXPECT_EQ(running(), 0);
    frames(30);
    EXPECT_EQ(node->getPositionX(), stoppedAt);
    EXPECT_EQ(afterStop, 0);
}

TEST_F(ActionTest, AnActionStartedFromACallbackBeginsWithTheNextFrame)
{
    start(Sequence::create(DelayTime::create(0.1f), CallFunc::create([this] {
                               node->stopAllActions();
                               node->setPosition(0, 0);
                               // The new move is added while the manager is updating. It gets its
                               // first, zero-time step on the next update.
                               start(MoveBy::create(0.5f, Vec2(60, 0)));
                           }),
                           nullptr));
    frames(updatesFor(0.1f));
    EXPECT_EQ(running(), 1);
    // No time is applied on the frame the move is added, so x is still the 0 set in the callback.
    EXPECT_EQ(node->getPositionX(), 0);
    frames(updatesFor(0.5f) - 1);
    EXPECT_EQ(running(), 1);
    frames(1);
    EXPECT_EQ(node->getPositionX(), 60);
}

TEST_F(ActionTest, ActionsOfANodeNotRunningOrOfAPausedDirectorWait)
{
    Director* director = Director::getInstance();
    // runAction on a node that is not part of a running scene leaves the action waiting, so 40
    // director frames move nothing.
    node->runAction(MoveBy::create(0.5f, Vec2(100, 0)));  // not on stage: waits
    for (int i = 0; i < 40; ++i) {
        director->stepFrame(kFrame);
    }
    EXPECT_EQ(node->getPositionX(), 0);

    Scene* scene = Scene::create();
    scene->addChild(node);
    director->runWithScene(scene);
    for (int i = 0; i < 15; ++i) {
        director->stepFrame(kFrame);
    }
    const float moved = node->getPositionX();
    EXPECT_GT(moved, 0);
    // While the director is paused its frames do not advance actions, so the position stays where
    // the 15 frames left it.
    director->pause();
    for (int i = 0; i < 40; ++i) {
        director->stepFrame(kFrame);
    }
    EXPECT_EQ(node->getPositionX(), moved);
    director->resume();
    for (int i = 0; i < 40; ++i) {
        director->stepFrame(kFrame);
    }
    // The 15 and 40 frames stepped while running exceed the 31 updates a 0.5 s move needs, so the
    // move has ended on exactly 100.
    EXPECT_EQ(node->getPositionX(), 100);
}

}  // namespace
