/*
 * Builds the character-creation scene: a background centred in the visible area at z 0, with the
 * sign-up sheet added above it only when Register::create returns a node.
 */
#include "screens/AnswerScene.h"

#include "screens/Register.h"

USING_NS_CC;

AnswerScene::~AnswerScene() = default;

bool AnswerScene::init()
{
    if (!Scene::init()) {
        return false;
    }
    initUI();
    return true;
}

void AnswerScene::initUI()
{
    Director* director = Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    _background = Sprite::create("bg2.png");
    _background->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    addChild(_background, 0);
    if (Register* sheet = Register::create()) {
        addChild(sheet);
    }
}
