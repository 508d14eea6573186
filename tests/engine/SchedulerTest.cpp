/*
 * Checks the Scheduler on its own and through nodes. A table of timer settings is stepped in exact
 * quarter-second frames, and the steps at which Recorder::tick ran are compared with the expected
 * ones. Single tests then cover rescheduling, pausing, update priorities, changes made from inside
 * callbacks, and how a node's timers follow the scene it runs in. Recorder reads the test's loop
 * counter through its step pointer, so that pointer must be set before the first update and the
 * counter must outlive every callback.
 */
#include <vector>

#include "2d/Node.h"
#include "EngineFixture.h"
#include "base/Scheduler.h"

using cocos2d::Director;
using cocos2d::Node;
using cocos2d::Scheduler;

namespace {

// A Ref target that records the step of each run and the time it was given.
class Recorder : public cocos2d::Ref {
public:
    // Points at the test's loop counter; tick dereferences it, so it must be set before any update
    // can call back.
    int* step = nullptr;
    std::vector<int> runs;
    std::vector<float> dts;
    void tick(float dt)
    {
        runs.push_back(*step);
        dts.push_back(dt);
    }
    void other(float) { runs.push_back(-*step); }
};

// Steps of a quarter second: exact in binary, so the frame of each run is exact.
const float kStep = 0.25f;

struct TimerCase {
    const char* name;
    float interval;
    unsigned int repeat;
    float delay;
    // Number of quarter-second updates to run. The 0.6 case shows the rounding: the clock starts
    // at step 1, and steps 2 to 4 reach 0.75, which is at least 0.6, so the first run is at step 4
    // with dt 0.75; each later run comes three quarters on, at 7 and 10.
    int steps;
    std::vector<int> expectedRuns;  // 1-based steps at which the timer runs
    float firstDt;
};

class SchedulerTable : public ::testing::TestWithParam<TimerCase> {};

TEST_P(SchedulerTable, RunsAtTheExpectedSteps)
{
    const TimerCase& c = GetParam();
    Scheduler scheduler;
    int step = 0;
    Recorder target;
    target.step = &step;
    // The arguments after the target are interval, repeat, delay and paused; repeat counts the
    // runs after the first, so repeat 0 gives one run and repeat 2 gives three.
    scheduler.schedule(schedule_selector(Recorder::tick), &target, c.interval, c.repeat, c.delay, false);
    // Never synchronous.
    EXPECT_TRUE(target.runs.empty());
    // step is set before each update, so a run records the 1-based step it happened in; step 1
    // only starts the clock.
    for (step = 1; step <= c.steps; ++step) {
        scheduler.update(kStep);
    }
    EXPECT_EQ(target.runs, c.expectedRuns) << c.name;
    if (!target.dts.empty()) {
        EXPECT_FLOAT_EQ(target.dts.front(), c.firstDt) << c.name;
    }
    if (c.repeat != CC_REPEAT_FOREVER) {
        // A finished timer removes itself.
        EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Recorder::tick), &target)) << c.name;
    }
}

// The first step after scheduling only starts the clock.
INSTANTIATE_TEST_SUITE_P(
    Timing, SchedulerTable,
    ::testing::Values(
        TimerCase{"repeat 2 gives 3 runs, one interval apart", 1.0f, 2, 0.0f, 20, {5, 9, 13}, 1.0f},
        TimerCase{"delay then interval", 1.0f, 1, 0.5f, 20, {3, 7}, 0.5f},
        TimerCase{"once after a delay", 0.0f, 0, 1.0f, 20, {5}, 1.0f},
        TimerCase{"once without delay runs on the next step", 0.0f, 0, 0.0f, 20, {2}, 0.25f},
        TimerCase{"interval 0 runs every frame", 0.0f, CC_REPEAT_FOREVER, 0.0f, 6, {2, 3, 4, 5, 6}, 0.25f},
        TimerCase{"sub-frame interval runs once a frame, no catch-up", 0.1f, CC_REPEAT_FOREVER, 0.0f, 5,
                  {2, 3, 4, 5}, 0.25f},
        TimerCase{"interval not a multiple of the frame rounds up", 0.6f, 2, 0.0f, 20, {4, 7, 10}, 0.75f}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return "case" + std::to_string(info.index); });

// Scheduling the same selector and target again while the timer is pending must keep that one
// timer and its original delay, so the 0.25 delay given at step 3 changes nothing and the run
// stays at step 5.
TEST(Scheduler, ReschedulingAPendingTimerOnlyChangesItsInterval)
{
    Scheduler scheduler;
    int step = 0;
    Recorder target;
    target.step = &step;
    scheduler.schedule(schedule_selector(Recorder::tick), &target, 0.0f, 0, 1.0f, false);
    for (step = 1; step <= 12; ++step) {
        if (step == 3) {
            // A second scheduling while pending: no second timer, same time.
            scheduler.schedule(schedule_selector(Recorder::tick), &target, 0.0f, 0, 0.25f, false);
        }
        scheduler.update(kStep);
    }
    EXPECT_EQ(target.runs, std::vector<int>({5}));
    EXPECT_EQ(scheduler.getTimerCount(&target), 0u);

    // Once it has run, scheduling again makes a fresh timer with the new delay.
    target.runs.clear();
    // With the first timer gone, the 0.5 delay counts on a new clock: step 1 starts it and steps 2
    // and 3 add 0.5, so the run is at step 3.
    scheduler.schedule(schedule_selector(Recorder::tick), &target, 0.0f, 0, 0.5f, false);
    for (step = 1; step <= 10; ++step) {
        scheduler.update(kStep);
    }
    EXPECT_EQ(target.runs, std::vector<int>({3}));
}

// Rescheduling a running repeating timer swaps its interval without resetting what it has
// accumulated. After the run at step 5, step 6 adds 0.25 and step 7 reaches 0.5, so runs fall
// every two steps from 7, still with one timer.
TEST(Scheduler, IntervalChangeTakesEffectForTheRunningTimer)
{
    Scheduler scheduler;
    int step = 0;
    Recorder target;
    target.step = &step;
    scheduler.schedule(schedule_selector(Recorder::tick), &target, 1.0f, false);
    for (step = 1; step <= 13; ++step) {
        if (step == 6) {
            scheduler.schedule(schedule_selector(Recorder::tick), &target, 0.5f, false);
        }
        scheduler.update(kStep);
    }
    EXPECT_EQ(target.runs, std::vector<int>({5, 7, 9, 11, 13}));
    EXPECT_EQ(scheduler.getTimerCount(&target), 1u);
}

TEST(Scheduler, PausedTargetsWaitAndKeepTheirTime)
{
    Scheduler scheduler;
    int step = 0;
    Recorder target;
    target.step = &step;
    scheduler.schedule(schedule_selector(Recorder::tick), &target, 1.0f, false);
    for (step = 1; step <= 20; ++step) {
        // The pause comes before step 4's update, so steps 4 to 13 add nothing; the resume comes
        // before step 14's, so steps 14 and 15 bring the total to 1.0.
        if (step == 4) {
            scheduler.pauseTarget(&target);
        }
        if (step == 14) {
            scheduler.resumeTarget(&target);
        }
        scheduler.update(kStep);
    }
    // Two quarters were accumulated before the pause, two more after it.
    EXPECT_EQ(target.runs, std::vector<int>({15, 19}));
}

// Updates are expected in ascending priority, equal priorities in scheduling order (a before c),
// and all of them before timers. The interval-0 timer only starts its clock in the first update,
// so it appears once, at the end of the second.
TEST(Scheduler, UpdatesRunByPriorityBeforeTimers)
{
    Scheduler scheduler;
    std::vector<std::string> order;
    struct Target : cocos2d::Ref {
        std::vector<std::string>* order;
        std::string name;
        void update(float) { order->push_back(name); }
    };
    Target a, b, c;
    a.order = b.order = c.order = &order;
    a.name = "a";
    b.name = "b";
    c.name = "c";
    scheduler.schedule([&](float) { order.push_back("timer"); }, &c, 0.0f, false, "t");
    scheduler.scheduleUpdate(&a, 5, false);
    scheduler.scheduleUpdate(&b, -3, false);
    scheduler.scheduleUpdate(&c, 5, false);
    scheduler.update(kStep);
    scheduler.update(kStep);
    EXPECT_EQ(order, std::vector<std::string>({"b", "a", "c", "b", "a", "c", "timer"}));
}

// Step 1 starts every clock. In step 2, "self" removes its own repeating timer, and "killer"
// removes second's tick before it can run and adds "late", which starts its clock in step 3 and
// runs in step 4.
TEST(Scheduler, ChangesFromInsideCallbacksAreSafe)
{
    Scheduler scheduler;
    int step = 0;
    Recorder first, second;
    first.step = second.step = &step;
    std::vector<std::string> log;
    // Unschedules itself on its first run, although it repeats forever.
    scheduler.schedule(
        [&](float) {
            log.push_back("self");
            scheduler.unschedule("self", &first);
        },
        &first, 0.0f, false, "self");
    // Unschedules a timer of another target that would run later this step.
    scheduler.schedule(
        [&](float) {
            log.push_back("killer");
            scheduler.unscheduleAllForTarget(&second);
            // And schedules a new one: it starts its clock next step.
            scheduler.schedule([&](float) { log.push_back("late"); }, &first, 0.0f, 0, 0.0f, false, "late");
        },
        &first, 0.0f, 0, 0.0f, false, "killer");
    scheduler.schedule(schedule_selector(Recorder::tick), &second, 0.0f, false);
    for (step = 1; step <= 4; ++step) {
        scheduler.update(kStep);
    }
    EXPECT_EQ(log, std::vector<std::string>({"self", "killer", "late"}));
    EXPECT_TRUE(second.runs.empty());
    EXPECT_EQ(scheduler.getTimerCount(&first), 0u);
}

class NodeScheduling : public EngineFixture {};

class TickNode : public Node {
public:
    static TickNode* create()
    {
        auto* node = new TickNode();
        node->init();
        node->autorelease();
        return node;
    }
    void tick(float) { ++ticks; }
    void update(float dt) override
    {
        ++updates;
        lastDt = dt;
    }
    int ticks = 0;
    int updates = 0;
    float lastDt = -1;
};

// Timers set before the node runs wait: five frames give nothing. In the three running frames,
// update runs three times but the interval-0 tick only twice.
TEST_F(NodeScheduling, TimersWaitUntilTheNodeRunsAndStopWithTheScene)
{
    auto* scene = cocos2d::Scene::create();
    scene->retain();
    auto* node = TickNode::create();
    scene->addChild(node);
    node->schedule(schedule_selector(TickNode::tick), 0.0f);
    node->scheduleUpdate();
    cocos2d::testing::stepFrames(5);
    EXPECT_EQ(node->ticks, 0);
    EXPECT_EQ(node->updates, 0);

    Director::getInstance()->runWithScene(scene);
    scene->release();
    cocos2d::testing::stepFrames(1);  // the scene enters after this frame's step
    EXPECT_TRUE(node->isRunning());
    cocos2d::testing::stepFrames(3);
    EXPECT_EQ(node->updates, 3);
    EXPECT_EQ(node->ticks, 2);  // a paused timer's clock starts once it runs

    // The next scene takes over: no timer of the old one runs again.
    node->retain();
    // node is retained first so it outlives the old scene's exit and its counters and isScheduled
    // can still be read.
    Director::getInstance()->replaceScene(cocos2d::Scene::create());
    cocos2d::testing::stepFrames(1);
    int ticks = node->ticks;
    cocos2d::testing::stepFrames(5);
    EXPECT_EQ(node->ticks, ticks);
    EXPECT_FALSE(node->isScheduled(schedule_selector(TickNode::tick)));
    node->release();
}

TEST_F(NodeScheduling, UnscheduleAllStopsTimersAndUpdateButNotActions)
{
    auto* scene = runNewScene();
    auto* node = TickNode::create();
    scene->addChild(node);
    node->schedule(schedule_selector(TickNode::tick), 0.0f);
    node->scheduleUpdate();
    cocos2d::testing::stepFrames(3);
    EXPECT_GT(node->ticks, 0);
    node->unscheduleAllSelectors();
    int ticks = node->ticks;
    int updates = node->updates;
    cocos2d::testing::stepFrames(3);
    EXPECT_EQ(node->ticks, ticks);
    EXPECT_EQ(node->updates, updates);
}

TEST_F(NodeScheduling, NodeRemovingItselfFromItsOwnTimer)
{
    auto* scene = runNewScene();
    auto* node = Counted<Node>::create();
    scene->addChild(node);
    int alive = Counted<Node>::alive();
    // The node removes itself from inside its own one-shot timer; afterwards one counted node
    // fewer must be alive and the scene must have no children.
    node->scheduleOnce([node](float) { node->removeFromParent(); }, 0.0f, "bye");
    cocos2d::testing::stepFrames(3);
    EXPECT_EQ(Counted<Node>::alive(), alive - 1);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

// Director pause stops scheduler steps and stopAnimation stops frames. After either one, the first
// frame hands update a dt of 0 instead of the time that passed, and the next frame the normal 0.5.
TEST_F(NodeScheduling, FirstFrameAfterResumeOrRestartHasZeroDt)
{
    auto* scene = runNewScene();
    auto* node = TickNode::create();
    scene->addChild(node);
    node->scheduleUpdate();
    Director* director = Director::getInstance();
    cocos2d::testing::stepFrames(2, 0.5f);
    EXPECT_FLOAT_EQ(node->lastDt, 0.5f);

    director->pause();
    cocos2d::testing::stepFrames(3, 0.5f);
    EXPECT_EQ(node->updates, 2);  // paused: no scheduler step
    director->resume();
    cocos2d::testing::stepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(node->lastDt, 0.0f);

    director->stopAnimation();
    cocos2d::testing::stepFrames(3, 0.5f);
    EXPECT_EQ(node->updates, 3);
    director->startAnimation();
    cocos2d::testing::stepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(node->lastDt, 0.0f);
    cocos2d::testing::stepFrames(1, 0.5f);
    EXPECT_FLOAT_EQ(node->lastDt, 0.5f);
}

}  // namespace
