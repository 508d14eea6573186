/*
 * Tests how the Director switches scenes: a scene passed to runWithScene or replaceScene becomes
 * the running one only after a frame is stepped, and of several requests in one frame only the
 * last is kept. A transition enters the new scene first, keeps the old one running with touches
 * off, and exits the old one at its end. LoggedScene writes enter, exit and update lines through
 * the shared pointer g_log, which DirectorFixture points at its own log in SetUp and clears in
 * TearDown, and it counts live instances in alive so tests can see which scenes were freed.
 * Further tests check the fade and slide curves, observer order in the notification center,
 * __String conversions, the scene graph dump, and the notification node.
 */
#include <string>
#include <vector>

#include "2d/LayerColor.h"
#include "2d/Menu.h"
#include "2d/TransitionFadeTR.h"
#include "2d/TransitionSlideInT.h"
#include "EngineFixture.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouchOneByOne.h"
#include "base/Scheduler.h"
#include "base/__NotificationCenter.h"
#include "base/__String.h"

using namespace cocos2d;
namespace ct = cocos2d::testing;

namespace {

// LoggedScene dereferences this without a check, so a LoggedScene may only enter, exit or update
// while a DirectorFixture test is running.
std::vector<std::string>* g_log = nullptr;

// A scene that reports its life and counts its own timer's runs.
class LoggedScene : public Scene {
public:
    // Sets the name before init and autoreleases the scene before returning it; alive rises here
    // and falls only in the destructor, so an unretained scene shows up as freed once it is
    // destroyed.
    static LoggedScene* create(const std::string& name)
    {
        auto* scene = new LoggedScene();
        scene->_sceneName = name;
        scene->init();
        scene->autorelease();
        ++alive;
        return scene;
    }
    ~LoggedScene() override { --alive; }
    void onEnter() override
    {
        // The base runs first, so the log line is written only after the scene has fully entered;
        // onExit logs after the base exit in the same way.
        Scene::onEnter();
        g_log->push_back("enter " + _sceneName);
    }
    void onExit() override
    {
        Scene::onExit();
        g_log->push_back("exit " + _sceneName);
    }
    // Runs once per frame only after scheduleUpdate has been called on the scene.
    void update(float) override { g_log->push_back("update " + _sceneName); }
    static int alive;

private:
    std::string _sceneName;
};
int LoggedScene::alive = 0;

class DirectorFixture : public EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        g_log = &log;
    }
    void TearDown() override
    {
        // The base tear-down runs while g_log still points at the log, so scenes that exit during
        // tear-down can still write to it.
        EngineFixture::TearDown();
        g_log = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(DirectorFixture, VisibleAreaIsTheDesignArea)
{
    Director* director = Director::getInstance();
    EXPECT_EQ(director->getVisibleSize(), Size(640, 1136));
    EXPECT_EQ(director->getWinSize(), Size(640, 1136));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 0));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(640, 1136));
    EXPECT_EQ(Layer::create()->getContentSize(), Size(640, 1136));
}

TEST_F(DirectorFixture, ReplacementTakesEffectAfterTheSchedulerStepAndTheLastRequestWins)
{
    Director* director = Director::getInstance();
    LoggedScene* first = LoggedScene::create("first");
    first->scheduleUpdate();
    director->runWithScene(first);
    // runWithScene alone does not make the scene current; the first stepped frame does.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    ct::stepFrames(1);
    EXPECT_EQ(director->getRunningScene(), first);

    // Two requests from inside the old scene's own update: only the last counts.
    const int aliveBefore = LoggedScene::alive;
    // Interval 0, repeat 0, delay 0: the callback fires a single time.
    first->schedule(
        [director](float) {
            director->replaceScene(LoggedScene::create("dropped"));
            director->replaceScene(LoggedScene::create("second"));
        },
        0.0f, 0, 0.0f, "switch");
    ct::stepFrames(1);  // the timer's clock starts
    // Clearing here leaves only the lines of the switching frame in the log.
    log.clear();
    ct::stepFrames(1);
    ASSERT_NE(director->getRunningScene(), nullptr);
    EXPECT_NE(director->getRunningScene(), first);
    // The old scene still got that frame's update, then left; the dropped one
    // never entered and is gone with the old one.
    EXPECT_EQ(log, std::vector<std::string>({"update first", "exit first", "enter second"}));
    // Worked count: alive is N with first included; dropped and second add 2, and first and
    // dropped are destroyed, taking 2 away, so the count is N again.
    EXPECT_EQ(LoggedScene::alive, aliveBefore);  // first and dropped gone, second there
    ct::stepFrames(3);
    // Three more frames add no lines, so neither "update first" nor any other entry appears after
    // the switch.
    EXPECT_EQ(log.size(), 3u);  // the old scene's update is gone for good
}

TEST_F(DirectorFixture, TransitionEntersTheNewSceneFirstAndRetiresTheOldOneAtTheEnd)
{
    Director* director = Director::getInstance();
    LoggedScene* outgoing = LoggedScene::create("out");
    director->runWithScene(outgoing);
    ct::stepFrames(1);
    int outTimer = 0;
    // With interval 0 this timer fires every frame; it shows whether the outgoing scene's
    // scheduler keeps running.
    outgoing->schedule([&](float) { ++outTimer; }, 0.0f, "tick");
    int touches = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        // Returning false claims no touch, so the counter counts only touch-began calls.
        return false;
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, outgoing);

    LoggedScene* incoming = LoggedScene::create("in");
    director->replaceScene(TransitionSlideInT::create(0.5f, incoming));
    log.clear();
    ct::stepFrames(1);
    EXPECT_TRUE(director->isInTransition());
    // The outgoing scene has not exited yet, so "enter in" is the only line.
    EXPECT_EQ(log, std::vector<std::string>({"enter in"}));
    EXPECT_TRUE(incoming->isRunning());
    EXPECT_TRUE(outgoing->isRunning());  // it keeps running during the transition

    ct::touchBegan(Vec2(1, 1));  // input is off for the whole transition
    ct::touchEnded(Vec2(1, 1));
    ct::stepFrames(10);
    // More than 5 runs in 10 frames shows the outgoing scene's timer kept firing during the
    // transition.
    EXPECT_GT(outTimer, 5);
    EXPECT_EQ(touches, 0);

    ct::stepFrames(30);  // 0.5 s is over
    EXPECT_FALSE(director->isInTransition());
    EXPECT_EQ(director->getRunningScene(), incoming);
    EXPECT_EQ(log, std::vector<std::string>({"enter in", "exit out"}));
    // The outgoing scene has exited, so its timer must not fire in the three frames that follow.
    const int timerAtEnd = outTimer;
    ct::stepFrames(3);
    EXPECT_EQ(outTimer, timerAtEnd);

    // Touches work again, for the new scene's listeners.
    auto* again = EventListenerTouchOneByOne::create();
    again->onTouchBegan = [&](Touch*, Event*) {
        ++touches;
        return false;
    };
    // This listener is added after the transition ends; the count going from 0 to 1 shows touches
    // reach the new scene.
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(again, incoming);
    ct::touchBegan(Vec2(1, 1));
    ct::touchEnded(Vec2(1, 1));
    EXPECT_EQ(touches, 1);
}

TEST_F(DirectorFixture, ReplacingDuringATransitionEndsBothOfItsScenes)
{
    Director* director = Director::getInstance();
    director->runWithScene(LoggedScene::create("a"));
    ct::stepFrames(1);
    // A 2 s fade with only 5 frames stepped, so the transition is still running when c is
    // requested.
    director->replaceScene(TransitionFadeTR::create(2.0f, LoggedScene::create("b")));
    ct::stepFrames(5);
    log.clear();
    director->replaceScene(LoggedScene::create("c"));
    ct::stepFrames(1);
    // Both the scene being left (a) and the transition's incoming scene (b) exit, in that order,
    // before c enters.
    EXPECT_EQ(log, std::vector<std::string>({"exit a", "exit b", "enter c"}));
    EXPECT_FALSE(director->isInTransition());
    ct::resetEngine();
    // After the engine reset, no LoggedScene from this test is left alive.
    EXPECT_EQ(LoggedScene::alive, 0);
}

TEST(Transitions, FadeTilesGoFromBottomLeftToTopRight)
{
    const int cols = 8, rows = 15;
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            // For all 8 × 15 tiles the scale is 1 at t = 0 and 0 at t = 1.
            EXPECT_FLOAT_EQ(TransitionFadeTR::tileScale(x, y, cols, rows, 0.0f), 1.0f);
            EXPECT_FLOAT_EQ(TransitionFadeTR::tileScale(x, y, cols, rows, 1.0f), 0.0f);
        }
    }
    // Each tile shrinks evenly over 35 % of the transition, the bottom-left one
    // from the start, the top-right one from 65 %, the others in between by
    // their distance from the corner (column + row, out of 21).
    struct Sample {
        // Tile column and row, progress t from 0 to 1, and the scale expected there.
        int x, y;
        float t, scale;
    } samples[] = {
        {0, 0, 0.175f, 0.5f}, {0, 0, 0.35f, 0.0f},
        {7, 14, 0.65f, 1.0f}, {7, 14, 0.825f, 0.5f}, {7, 14, 0.9f, 2.0f / 7},
        {4, 7, 0.5f, 1.0f - (0.5f - 11.0f / 21 * 0.65f) / 0.35f},
        {1, 0, 0.1f, 1.0f - (0.1f - 0.65f / 21) / 0.35f},
    };
    // Worked example: tile (4,7) lies 11 of 21 steps from the corner, so it starts shrinking at
    // 11/21 × 0.65 ≈ 0.3405, and at t = 0.5 its scale is 1 − 0.1595/0.35 ≈ 0.544; tile (7,14) at
    // 0.9 gives 1 − 0.25/0.35 = 2/7.
    for (const Sample& s : samples) {
        EXPECT_NEAR(TransitionFadeTR::tileScale(s.x, s.y, cols, rows, s.t), s.scale, 1e-4f)
            << s.x << "," << s.y << " at " << s.t;
    }
    // At three times the scale never decreases from the bottom-left tile through the middle one to
    // the top-right tile.
    for (float t : {0.2f, 0.4f, 0.6f}) {
        float bottomLeft = TransitionFadeTR::tileScale(0, 0, cols, rows, t);
        float middle = TransitionFadeTR::tileScale(4, 7, cols, rows, t);
        float topRight = TransitionFadeTR::tileScale(cols - 1, rows - 1, cols, rows, t);
        EXPECT_LE(bottomLeft, middle) << t;
        EXPECT_LE(middle, topRight) << t;
        EXPECT_LT(bottomLeft, topRight) << t;
    }
}

TEST(Transitions, SlideEasesOut)
{
    // The design height, so offset 1 moves by a whole screen.
    const float h = 1136;
    EXPECT_FLOAT_EQ(TransitionSlideInT::slideOffset(0, h), 0);
    EXPECT_FLOAT_EQ(TransitionSlideInT::slideOffset(1, h), h);
    // Eased out: more than half the way at half the time, then slower.
    EXPECT_GT(TransitionSlideInT::slideOffset(0.5f, h), h / 2);
    // Half the way after a quarter of the time, three quarters after nine sixteenths.
    EXPECT_NEAR(TransitionSlideInT::slideOffset(0.25f, h), h / 2, 0.01f);
    // Both points match h·√t: √0.25 = 0.5 and √0.5625 = 0.75.
    EXPECT_NEAR(TransitionSlideInT::slideOffset(0.5625f, h), h * 3 / 4, 0.01f);
    float first = TransitionSlideInT::slideOffset(0.1f, h);
    float last = h - TransitionSlideInT::slideOffset(0.9f, h);
    // The first tenth of the time covers more distance than the last tenth, as an ease-out should.
    EXPECT_GT(first, last);
}

// Logs its name on each "jump" and can remove itself or add another observer while the
// notification is being posted.
class Observer : public Ref {
public:
    std::vector<std::string>* log;
    std::string name;
    void onJump(Ref*)
    {
        log->push_back(name);
        if (removeSelf) {
            __NotificationCenter::getInstance()->removeObserver(this, "jump");
        }
        if (addLate) {
            // Added during a post: the expected log shows late is not called in that same post,
            // only in the next one.
            __NotificationCenter::getInstance()->addObserver(addLate, callfuncO_selector(Observer::onJump), "jump",
                                                             nullptr);
        }
    }
    bool removeSelf = false;
    Observer* addLate = nullptr;
};

TEST(NotificationCenter, ObserversRunInOrderAndMayRemoveThemselves)
{
    std::vector<std::string> log;
    // These observers live on the stack, so they must be removed from the center before the test
    // returns; a removes itself, and the removeAllObservers calls at the end cover b and late.
    Observer a, b, late;
    a.log = b.log = late.log = &log;
    a.name = "a";
    b.name = "b";
    late.name = "late";
    a.removeSelf = true;
    b.addLate = &late;
    auto* center = __NotificationCenter::getInstance();
    center->addObserver(&a, callfuncO_selector(Observer::onJump), "jump", nullptr);
    // Adding the same object for the same name a second time is ignored, so a is logged only once.
    center->addObserver(&a, callfuncO_selector(Observer::onJump), "jump", nullptr);  // ignored
    center->addObserver(&b, callfuncO_selector(Observer::onJump), "jump", nullptr);
    // No observer listens for "other", so nothing is logged.
    center->postNotification("other");
    center->postNotification("jump");
    b.addLate = nullptr;
    center->postNotification("jump");
    // Trace: the first post logs a (which removes itself) and b (which adds late); the second logs
    // b and then late.
    EXPECT_EQ(log, std::vector<std::string>({"a", "b", "b", "late"}));
    center->removeAllObservers(&b);
    center->removeAllObservers(&late);
    log.clear();
    center->postNotification("jump");
    EXPECT_TRUE(log.empty());
}

TEST(StringObject, FormatsAndConverts)
{
    __String* s = __String::createWithFormat("%d-%s", 42, "x");
    EXPECT_STREQ(s->getCString(), "42-x");
    EXPECT_EQ(s->intValue(), 42);
    // "0" converts to false, while a non-numeric word such as "yes" converts to true.
    EXPECT_FALSE(__String::create("0")->boolValue());
    EXPECT_TRUE(__String::create("yes")->boolValue());
}

TEST_F(DirectorFixture, SceneDumpListsNodesDepthFirst)
{
    Scene* scene = runNewScene();
    LayerColor* layer = LayerColor::create(Color4B(0, 0, 0, 150), 100, 50);
    layer->setPosition(10, 20);
    layer->setTag(994);
    scene->addChild(layer, 3);
    MenuItem* item = MenuItem::create();
    item->setEnabled(false);
    Menu* menu = Menu::create(item, nullptr);
    layer->addChild(menu);
    std::vector<ct::NodeInfo> nodes = ct::collectNodes();
    // Depth-first order: Scene, LayerColor, Menu, MenuItem, so index 2 is the Menu.
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].className, "Scene");
    EXPECT_EQ(nodes[1].className, "LayerColor");
    EXPECT_EQ(nodes[1].tag, 994);
    EXPECT_EQ(nodes[1].localZ, 3);
    // Position (10,20) plus half the 100 × 50 size gives the centre (60,45).
    EXPECT_FLOAT_EQ(nodes[1].worldX, 60);  // anchor centre of a layer placed by its corner
    EXPECT_FLOAT_EQ(nodes[1].worldY, 45);
    EXPECT_EQ(nodes[3].className, "MenuItem");
    EXPECT_TRUE(nodes[3].isMenuItem);
    EXPECT_FALSE(nodes[3].enabled);
    std::string json = ct::dumpSceneGraphJSON();
    // The dump writes "class" right before "tag" for each node.
    EXPECT_NE(json.find("\"class\":\"LayerColor\",\"tag\":994"), std::string::npos) << json;
    EXPECT_NE(json.find("\"enabled\":false"), std::string::npos) << json;
}

}  // namespace

TEST_F(EngineFixture, NotificationNodeOutlivesSceneChangesAndTakesTouchesFirst)
{
    auto* overlay = Node::create();
    // The notification node is set before any scene runs and is expected to stay in place across
    // the replacement.
    Director::getInstance()->setNotificationNode(overlay);
    Director::getInstance()->runWithScene(Scene::create());
    Director::getInstance()->stepFrame(1.0f / 60);

    auto* second = Scene::create();
    int overlayTouches = 0;
    int sceneTouches = 0;
    auto* sceneListener = EventListenerTouchOneByOne::create();
    sceneListener->onTouchBegan = [&](Touch*, Event*) { ++sceneTouches; return true; };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(sceneListener, second);
    auto* overlayListener = EventListenerTouchOneByOne::create();
    // Swallowing and returning true from touch-began keep the touch from reaching the scene's
    // listener.
    overlayListener->setSwallowTouches(true);
    overlayListener->onTouchBegan = [&](Touch*, Event*) { ++overlayTouches; return true; };
    dispatcher->addEventListenerWithSceneGraphPriority(overlayListener, overlay);
    Director::getInstance()->replaceScene(second);
    Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_EQ(Director::getInstance()->getNotificationNode(), overlay);
    EXPECT_TRUE(overlay->isRunning());

    dispatcher->dispatchTouchEvent(EventTouch::EventCode::BEGAN, Vec2(10, 10));
    dispatcher->dispatchTouchEvent(EventTouch::EventCode::ENDED, Vec2(10, 10));
    EXPECT_EQ(overlayTouches, 1);
    EXPECT_EQ(sceneTouches, 0);

    // With the overlay listener disabled, the next touch reaches the scene listener and its count
    // goes from 0 to 1.
    overlayListener->setEnabled(false);
    dispatcher->dispatchTouchEvent(EventTouch::EventCode::BEGAN, Vec2(10, 10));
    dispatcher->dispatchTouchEvent(EventTouch::EventCode::ENDED, Vec2(10, 10));
    EXPECT_EQ(sceneTouches, 1);
}
