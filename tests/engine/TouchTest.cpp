/*
 * Drives touches through the event dispatcher and menus with the testing helpers. The tests check
 * which listeners are asked and in what order, how claiming and swallowing steer the rest of a
 * touch, what happens when listeners, nodes or menus change during dispatch, and how menu items
 * hit-test, select and fire. TouchFixture's listen logs every began, moved and ended under a name,
 * and addItem logs each press. Each test compares that log with the expected sequence.
 */
#include <string>
#include <vector>

#include "2d/Layer.h"
#include "2d/Menu.h"
#include "2d/MenuItemImage.h"
#include "2d/MenuItemLabel.h"
#include "2d/MenuItemSprite.h"
#include "2d/Sprite.h"
#include "2d/TransitionFadeTR.h"
#include "EngineFixture.h"
#include "base/EventDispatcher.h"
#include "base/EventListenerTouchOneByOne.h"
#include "base/Touch.h"

using namespace cocos2d;
namespace ct = cocos2d::testing;

namespace {

class TouchFixture : public EngineFixture {
protected:
    std::vector<std::string> log;

    // Attaches a one-by-one listener at scene-graph priority. began is logged and returns claim,
    // which decides whether moved and ended follow for this listener. When the listener claims,
    // swallow keeps the touch from the listeners asked after it.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow)
    {
        auto* listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(swallow);
        listener->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + " began");
            return claim;
        };
        listener->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + " moved"); };
        listener->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + " ended"); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
        return listener;
    }

    // An item of 100 x 50 centred at `position` in its menu at (0, 0).
    MenuItem* addItem(Menu* menu, const std::string& name, const Vec2& position)
    {
        MenuItem* item = MenuItem::create([this, name](Ref*) { log.push_back(name + " pressed"); });
        item->setContentSize(Size(100, 50));
        item->setPosition(position);
        menu->addChild(item);
        return item;
    }

    // A touch that begins and ends at the same point, with no move between.
    void tap(const Vec2& p)
    {
        ct::touchBegan(p);
        ct::touchEnded(p);
    }

    // Placed at (0, 0), so an item's position in the menu is also its position in the parent.
    Menu* menuOn(Node* parent, int z = 0)
    {
        Menu* menu = Menu::create();
        menu->setPosition(Vec2::ZERO);
        parent->addChild(menu, z);
        return menu;
    }
};

// Listeners are asked children first: the menu inside the layer, then the layer, then the scene.
// The layer declines, so only the claiming scene also gets the end.
TEST_F(TouchFixture, MenuInsideALayerIsAskedBeforeTheLayerAndTheSceneLast)
{
    Scene* scene = runNewScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    listen(scene, "scene", true, false);
    listen(layer, "layer", false, false);
    Menu* menu = menuOn(layer);
    addItem(menu, "item", Vec2(320, 500));

    tap(Vec2(320, 500));  // on the item: the menu swallows it
    tap(Vec2(10, 10));    // elsewhere: layer, then the scene
    EXPECT_EQ(log, std::vector<std::string>(
                       {"item pressed", "layer began", "scene began", "scene ended"}));
}

// The order is the reverse of drawing: high (z 2) first, then its child under, which is drawn
// before high itself but after the whole low subtree, then lowChild before its parent low.
TEST_F(TouchFixture, TheNodeDrawnOnTopIsAskedFirst)
{
    Scene* scene = runNewScene();
    Node* low = Node::create();
    Node* high = Node::create();
    Node* lowChild = Node::create();
    scene->addChild(high, 2);
    scene->addChild(low, 1);
    low->addChild(lowChild);
    Node* under = Node::create();
    high->addChild(under, -1);  // drawn before `high` itself
    listen(low, "low", false, false);
    listen(lowChild, "lowChild", false, false);
    listen(high, "high", false, false);
    listen(under, "under", false, false);
    tap(Vec2(1, 1));
    EXPECT_EQ(log, std::vector<std::string>({"high began", "under began", "lowChild began", "low began"}));
}

struct ClaimCase {
    const char* name;
    bool topClaims, topSwallows;
    std::vector<std::string> expected;
};

class ClaimTable : public TouchFixture, public ::testing::WithParamInterface<ClaimCase> {};

// A swallowing claim keeps bottom out entirely. A claim without swallowing lets bottom claim too,
// and each later phase reaches top, then bottom. A swallowing listener that returns false leaves
// the touch to bottom alone.
TEST_P(ClaimTable, ClaimsAndSwallowing)
{
    const ClaimCase& c = GetParam();
    Scene* scene = runNewScene();
    Node* bottom = Node::create();
    Node* top = Node::create();
    scene->addChild(bottom, 0);
    scene->addChild(top, 1);
    listen(bottom, "bottom", true, false);
    listen(top, "top", c.topClaims, c.topSwallows);
    ct::touchBegan(Vec2(5, 5));
    ct::touchMoved(Vec2(6, 6));
    ct::touchEnded(Vec2(6, 6));
    // A move after the end reaches nobody.
    ct::touchMoved(Vec2(7, 7));
    EXPECT_EQ(log, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, ClaimTable,
    ::testing::Values(
        ClaimCase{"swallowing claim hides the touch", true, true, {"top began", "top moved", "top ended"}},
        ClaimCase{"non-swallowing claim lets it go on",
                  true,
                  false,
                  {"top began", "bottom began", "top moved", "bottom moved", "top ended", "bottom ended"}},
        ClaimCase{"a swallowing listener that declines swallows nothing",
                  false,
                  true,
                  {"top began", "bottom began", "bottom moved", "bottom ended"}}),
    [](const ::testing::TestParamInfo<ClaimCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(TouchFixture, ChangesDuringDispatch)
{
    Scene* scene = runNewScene();
    Node* a = Node::create();
    Node* b = Node::create();
    scene->addChild(b, 0);
    scene->addChild(a, 1);
    EventListenerTouchOneByOne* lb = listen(b, "b", true, false);
    auto* la = EventListenerTouchOneByOne::create();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // a sits above b, so it is asked first. Its removal of b's listener costs b even this began.
    // The scene listener it adds misses this touch and answers only the later tap, after a's own
    // listener is gone.
    la->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("a began");
        // Removing b: it gets nothing more, not even this event.
        dispatcher->removeEventListener(lb);
        // A listener added now takes part from the next event on.
        listen(scene, "new", true, false);
        return true;
    };
    dispatcher->addEventListenerWithSceneGraphPriority(la, a);
    ct::touchBegan(Vec2(1, 1));
    ct::touchEnded(Vec2(1, 1));
    dispatcher->removeEventListener(la);
    tap(Vec2(1, 1));
    EXPECT_EQ(log, std::vector<std::string>({"a began", "new began", "new ended"}));
}

// Only one tap reaches the listener: the first comes before the node is in the scene, the second
// while the listener is disabled, and the last after the node left the scene, retained so it
// survives.
TEST_F(TouchFixture, ListenersLiveOnlyWhileTheirNodeRunsAndCanBeDisabled)
{
    Scene* scene = runNewScene();
    Node* node = Node::create();
    EventListenerTouchOneByOne* listener = listen(node, "node", true, true);
    tap(Vec2(1, 1));
    scene->addChild(node);
    listener->setEnabled(false);
    tap(Vec2(1, 1));
    listener->setEnabled(true);
    tap(Vec2(1, 1));
    node->retain();
    node->removeFromParentAndCleanup(false);
    tap(Vec2(1, 1));
    node->release();
    EXPECT_EQ(log, std::vector<std::string>({"node began", "node ended"}));
}

// removeEventListenersForTarget must remove only the layer's own listener, not that of the menu
// below it, so the item still fires and a tap off it reaches nobody. After removeAllEventListeners
// the old menu gets no touches, while a menu built afterwards registers its own listener and
// works.
TEST_F(TouchFixture, RemovingATargetsListenersKeepsItsChildMenu)
{
    Scene* scene = runNewScene();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    listen(layer, "layer", true, true);
    addItem(menuOn(layer), "item", Vec2(100, 100));
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(layer);
    tap(Vec2(100, 100));
    tap(Vec2(500, 500));
    EXPECT_EQ(log, std::vector<std::string>({"item pressed"}));

    // Removing every listener: a menu built right after works.
    log.clear();
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    tap(Vec2(100, 100));
    addItem(menuOn(layer), "fresh", Vec2(300, 300));
    tap(Vec2(300, 300));
    EXPECT_EQ(log, std::vector<std::string>({"fresh pressed"}));
}

// The views over the scenes (a banner on the notification node) keep their
// touches when a scene removes every listener, and during transitions.
TEST_F(TouchFixture, ViewsOverTheScenesKeepTheirTouchesWhateverTheScenesDo)
{
    // The notification node is outside any scene, so its banner survives removeAllEventListeners.
    // During the 1 s fade, taps on the new scene's item must be ignored while the banner still
    // answers; after 70 frames the transition is over and the next scene's item fires.
    Scene* scene = runNewScene();
    Node* over = Node::create();
    Director::getInstance()->setNotificationNode(over);
    addItem(menuOn(over), "banner", Vec2(320, 1100));
    addItem(menuOn(scene), "level", Vec2(320, 500));
    Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    tap(Vec2(320, 500));
    tap(Vec2(320, 1100));
    EXPECT_EQ(log, std::vector<std::string>({"banner pressed"}));

    log.clear();
    Scene* next = Scene::create();
    addItem(menuOn(next), "next", Vec2(320, 500));
    Director::getInstance()->replaceScene(TransitionFadeTR::create(1.0f, next));
    ct::stepFrames(2);
    ASSERT_TRUE(Director::getInstance()->isInTransition());
    tap(Vec2(320, 500));
    tap(Vec2(320, 1100));
    ct::stepFrames(70);
    ASSERT_FALSE(Director::getInstance()->isInTransition());
    tap(Vec2(320, 500));
    EXPECT_EQ(log, std::vector<std::string>({"banner pressed", "next pressed"}));
}

struct HitCase {
    const char* name;
    float scale;
    float rotation;
    Vec2 touch;
    bool hits;
};

class MenuHitTable : public TouchFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(MenuHitTable, HitTestInTheItemsOwnSpace)
{
    const HitCase& c = GetParam();
    Scene* scene = runNewScene();
    MenuItem* item = addItem(menuOn(scene), "item", Vec2(300, 300));
    // The unscaled box spans x 250..350 and y 275..325, edges included. Scale 1.3 widens it to x
    // 235..365, so 362 hits; scale 0.5 narrows it to x 275..325, so 270 misses. A 90 degree turn
    // gives x 275..325 and y 250..350, so (300, 345) hits and (340, 300) misses.
    item->setScale(c.scale);
    item->setRotation(c.rotation);
    tap(c.touch);
    EXPECT_EQ(log.size(), c.hits ? 1u : 0u) << c.name;
}

// The item is 100 x 50 centred on (300, 300).
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuHitTable,
    ::testing::Values(HitCase{"centre", 1, 0, Vec2(300, 300), true},
                      HitCase{"left edge counts", 1, 0, Vec2(250, 300), true},
                      HitCase{"top-right corner counts", 1, 0, Vec2(350, 325), true},
                      HitCase{"just outside", 1, 0, Vec2(350.5f, 300), false},
                      HitCase{"scaled up, outside the unscaled box", 1.3f, 0, Vec2(362, 300), true},
                      HitCase{"scaled down", 0.5f, 0, Vec2(270, 300), false},
                      HitCase{"rotated a quarter: tall now", 1, 90, Vec2(300, 345), true},
                      HitCase{"rotated a quarter: narrow now", 1, 90, Vec2(340, 300), false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(TouchFixture, OverlappingItemsTheTopOneWins)
{
    struct Case {
        const char* name;
        int lowZ, highZ;
        bool highAddedFirst;
        bool highHidden;
        const char* pressed;
    } cases[] = {
        {"same z: the one added later", 0, 0, false, false, "high pressed"},
        {"the higher z, though added first", 0, 1, true, false, "high pressed"},
        {"the top one hidden: the one under it", 0, 0, false, true, "low pressed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // A new scene for each row, so items from earlier rows cannot take the tap.
        Menu* menu = menuOn(runNewScene());
        // 100 x 50 each, overlapping in x 100 ... 150, y 85 ... 125.
        MenuItem* high = nullptr;
        if (c.highAddedFirst) high = addItem(menu, "high", Vec2(150, 110));
        MenuItem* low = addItem(menu, "low", Vec2(100, 100));
        if (!c.highAddedFirst) high = addItem(menu, "high", Vec2(150, 110));
        low->setLocalZOrder(c.lowZ);
        high->setLocalZOrder(c.highZ);
        high->setVisible(!c.highHidden);
        // low spans x 50..150, y 75..125 and high spans x 100..200, y 85..135. The tap at (130,
        // 105) lies in both, so the choice goes by order: the higher z wins, or the later-added
        // item at equal z, unless that item is hidden.
        tap(Vec2(130, 105));
        EXPECT_EQ(log, std::vector<std::string>({c.pressed}));
    }
}

// Selection follows the finger from item to item, and only the item under the touch when it ends
// fires. The first touch ends on b; the second ends off every item and fires nothing.
TEST_F(TouchFixture, PressCycle)
{
    Scene* scene = runNewScene();
    Menu* menu = menuOn(scene);
    MenuItem* a = addItem(menu, "a", Vec2(100, 100));
    MenuItem* b = addItem(menu, "b", Vec2(100, 300));

    ct::touchBegan(Vec2(100, 100));
    EXPECT_TRUE(a->isSelected());
    ct::touchMoved(Vec2(100, 300));  // onto another item: it is the one selected now
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(b->isSelected());
    ct::touchEnded(Vec2(100, 300));
    EXPECT_FALSE(b->isSelected());

    ct::touchBegan(Vec2(100, 100));
    ct::touchMoved(Vec2(500, 800));  // off every item
    ct::touchEnded(Vec2(500, 800));
    EXPECT_EQ(log, std::vector<std::string>({"b pressed"}));
}

TEST_F(TouchFixture, HiddenOrDisabledItemsAndMenusTakeNothing)
{
    Scene* scene = runNewScene();
    Node* holder = Node::create();
    scene->addChild(holder);
    listen(scene, "scene", false, false);
    Menu* menu = menuOn(holder);
    MenuItem* hidden = addItem(menu, "hidden", Vec2(100, 100));
    MenuItem* disabled = addItem(menu, "disabled", Vec2(300, 100));
    MenuItem* fine = addItem(menu, "fine", Vec2(500, 100));
    hidden->setVisible(false);
    disabled->setEnabled(false);
    // A hidden or disabled item lets the touch pass to the scene, which logs only began because it
    // declines. fine fires and its menu swallows the touch. A disabled menu, or one under an
    // invisible holder, lets the touch pass as well.
    tap(Vec2(100, 100));
    tap(Vec2(300, 100));
    tap(Vec2(500, 100));
    menu->setEnabled(false);
    tap(Vec2(500, 100));
    menu->setEnabled(true);
    holder->setVisible(false);  // an invisible ancestor hides the menu too
    tap(Vec2(500, 100));
    EXPECT_EQ(log, std::vector<std::string>({"scene began", "scene began", "fine pressed", "scene began",
                                             "scene began"}));
    (void)fine;
}

TEST_F(TouchFixture, CallbackMayRemoveItsItemMenuAndAncestors)
{
    using C = Counted<Node>;
    Scene* scene = runNewScene();
    const int before = C::alive();
    Node* panel = C::create();
    scene->addChild(panel);
    Menu* menu = menuOn(panel);
    MenuItem* item = addItem(menu, "x", Vec2(100, 100));
    item->setCallback([panel, this](Ref*) {
        panel->removeFromParent();
        log.push_back("removed");
    });
    // The callback removes the panel that holds its own menu and item during dispatch. After one
    // frame, every counted node made here must be destroyed and the scene must be empty.
    tap(Vec2(100, 100));
    ct::stepFrames(1);
    EXPECT_EQ(log, std::vector<std::string>({"removed"}));
    EXPECT_EQ(C::alive(), before);
    EXPECT_EQ(scene->getChildrenCount(), 0);
}

TEST_F(TouchFixture, LabelItemZoomsWhileHeldAndRestoresBeforeItsCallback)
{
    Scene* scene = runNewScene();
    Menu* menu = menuOn(scene);
    Node* label = Node::create();
    label->setContentSize(Size(100, 40));
    label->setColor(Color3B(10, 20, 30));
    float scaleInCallback = 0;
    MenuItemLabel* item = MenuItemLabel::create(label, [&](Ref* sender) {
        scaleInCallback = static_cast<Node*>(sender)->getScale();
    });
    item->setPosition(200, 200);
    item->setScale(0.5f);
    menu->addChild(item);
    EXPECT_EQ(item->getContentSize(), Size(100, 40));

    // While held, the item zooms from its own 0.5 to 0.6, that is 1.2 times. On release it is back
    // at 0.5 before its callback runs. setEnabled(false) turns the label grey (126, 126, 126), and
    // enabling it restores the label's own colour.
    ct::touchBegan(Vec2(200, 200));
    ct::stepFrames(12);  // 0.2 s: the 0.1 s zoom is over
    EXPECT_FLOAT_EQ(item->getScale(), 0.6f);
    ct::touchEnded(Vec2(200, 200));
    EXPECT_FLOAT_EQ(scaleInCallback, 0.5f);
    ct::stepFrames(12);
    EXPECT_FLOAT_EQ(item->getScale(), 0.5f);

    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), Color3B(126, 126, 126));
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B(10, 20, 30));
}

TEST_F(TouchFixture, SpriteItemsShowThePressedImageUnlessItIsTheNormalOne)
{
    Scene* scene = runNewScene();
    Menu* menu = menuOn(scene);
    Node* normal = Node::create();
    Node* pressed = Node::create();
    normal->setContentSize(Size(60, 60));
    pressed->setContentSize(Size(60, 60));
    MenuItemSprite* two = MenuItemSprite::create(normal, pressed, [](Ref*) {});
    Node* runner = Node::create();
    runner->setContentSize(Size(30, 30));
    // Pressing hides the normal image and shows the pressed one. An item given the same node for
    // both keeps no selected image, so that node stays visible and parented to the item.
    MenuItemSprite* same = MenuItemSprite::create(runner, runner, [](Ref*) {});
    two->setPosition(100, 100);
    same->setPosition(300, 100);
    menu->addChild(two);
    menu->addChild(same);
    EXPECT_EQ(same->getSelectedImage(), nullptr);

    ct::touchBegan(Vec2(100, 100));
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    ct::touchEnded(Vec2(100, 100));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());

    ct::touchBegan(Vec2(300, 100));
    EXPECT_TRUE(runner->isVisible());
    EXPECT_EQ(runner->getParent(), same);
    ct::touchEnded(Vec2(300, 100));

    // A missing picture gives an empty image that no touch can hit.
    MenuItemImage* missing = MenuItemImage::create("no-such-picture.png", "no-such-picture.png",
                                                   [this](Ref*) { log.push_back("missing pressed"); });
    ASSERT_NE(missing, nullptr);
    missing->setPosition(500, 500);
    menu->addChild(missing);
    tap(Vec2(500, 500));
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchFixture, TouchHandlerMayRemoveItsOwnLayer)
{
    using C = Counted<Layer>;
    Scene* scene = runNewScene();
    const int before = C::alive();
    Layer* layer = C::create();
    scene->addChild(layer);
    layer->addChild(C::create());
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    // The ended handler empties and removes the layer its own listener belongs to. Afterwards
    // every counted layer is destroyed and the dispatcher holds no listener at all.
    listener->onTouchEnded = [layer](Touch*, Event*) {
        layer->removeAllChildren();
        layer->removeFromParent();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    ct::stepFrames(1);
    tap(Vec2(10, 10));
    EXPECT_EQ(C::alive(), before);
    EXPECT_EQ(Director::getInstance()->getEventDispatcher()->getListenerCount(), 0u);
}

TEST_F(TouchFixture, FixedPrioritiesAroundTheSceneGraph)
{
    Scene* scene = runNewScene();
    listen(scene, "graph", false, false);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // Fixed priorities below zero are asked before the scene graph, in ascending order, and those
    // above zero after it. All of them decline, so each is logged once: -7, -2, graph, 5.
    for (int priority : {5, -2, -7}) {
        auto* listener = EventListenerTouchOneByOne::create();
        std::string name = "fixed" + std::to_string(priority);
        listener->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            return false;
        };
        dispatcher->addEventListenerWithFixedPriority(listener, priority);
    }
    tap(Vec2(1, 1));
    EXPECT_EQ(log, std::vector<std::string>({"fixed-7", "fixed-2", "graph began", "fixed5"}));
}

}  // namespace
