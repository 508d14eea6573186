/*
 * Loading screen shown until a "jump" notification arrives. init starts the teacher animation and
 * the dot timer, and subscribes to "jump". onJump unsubscribes and fades to the main menu. The
 * destructor drops any subscription left if the scene was replaced some other way.
 */
#include "screens/LoadingScene.h"

#include <cstdio>

#include "screens/MenuScene.h"

USING_NS_CC;

Scene* LoadingScene::createScene()
{
    Scene* scene = Scene::create();
    LoadingScene* layer = LoadingScene::create();
    if (layer) {
        scene->addChild(layer);
    }
    return scene;
}

LoadingScene::~LoadingScene()
{
    // Left without "jump" (a scene switched over us): the centre must not keep
    // a pointer to a dead layer.
    __NotificationCenter::getInstance()->removeAllObservers(this);
}

bool LoadingScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    const Size visibleSize = Director::getInstance()->getVisibleSize();
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    Sprite* background = Sprite::create("bg1.png");
    background->setPosition(Vec2(w / 2, h / 2));
    addChild(background);

    Sprite* student = Sprite::create("load_student.png");
    student->setPosition(Vec2(w / 2 - 100, h / 2 - 100));
    addChild(student);

    Sprite* teacher = Sprite::create("load_teacher1.png");
    teacher->setPosition(Vec2(w / 2 + 90, h / 2));
    addChild(teacher);
    Animation* animation = Animation::create();
    // The two frames, load_teacher1 and load_teacher2, alternate every 0.25 s.
    for (int i = 1; i <= 2; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "load_teacher%d.png", i);
        log("%s", name);
        animation->addSpriteFrameWithFile(name);
    }
    animation->setDelayPerUnit(0.25f);
    teacher->runAction(RepeatForever::create(Animate::create(animation)));

    // Left-aligned in a fixed box, so the word stays put while the dots change.
    _loadingLabel = Label::createWithSystemFont("Loading .", "SentyMARUKO-Elementary", 64, Size(500, 0),
                                                TextHAlignment::LEFT, TextVAlignment::TOP);
    _loadingLabel->setColor(Color3B::BLACK);
    _loadingLabel->setPosition(Vec2(w / 2 + 120, h / 4));
    addChild(_loadingLabel);

    // After a 0.5 s delay, update runs every 0.5 s, 101 times in all (repeat 100 plus the first),
    // so the dots stop after about 50 seconds.
    schedule(schedule_selector(LoadingScene::update), 0.5f, 100, 0.5f);
    log("跑到了");
    __NotificationCenter::getInstance()->addObserver(this, callfuncO_selector(LoadingScene::onJump), "jump", nullptr);
    return true;
}

void LoadingScene::update(float /*dt*/)
{
    // The counter cycles through 0, 1 and 2: the label goes from one dot to two, then three, then
    // back to one, where the counter resets.
    const int c = _dotCounter++;
    if (c == 0) {
        _loadingLabel->setString("Loading . .");
    } else if (c == 1) {
        _loadingLabel->setString("Loading . . .");
    } else if (c == 2) {
        _loadingLabel->setString("Loading .");
        _dotCounter = 0;
    }
}

void LoadingScene::onJump(Ref* /*object*/)
{
    // Unsubscribing first keeps a second "jump" from starting another transition.
    __NotificationCenter::getInstance()->removeObserver(this, "jump");
    Director::getInstance()->replaceScene(TransitionFadeTR::create(2.0f, MenuScene::create()));
}
