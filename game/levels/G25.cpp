/*
 * Shows question 25 with four options that all count as wrong, and turns to G25_1's scene when the
 * player drags a finger down. onTouchBegan records where the touch starts, onTouchMoved measures
 * the drop from there on each move, and openSecondPage replaces the scene only once.
 */
#include "levels/G25.h"

#include "levels/G25_1.h"

USING_NS_CC;

bool G25::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G25::answerCallback, this);

    addBackground();
    Label* title = addTitle("25.  考试时最应注意什么？");
    TapLevel::addOptions(this, {"时间", "心态", "填写姓名", "？"}, 36, title->getPositionY() - 220, 100, answer,
                         options);
    Menu* menu = Menu::create(options[0], options[1], options[2], options[3], nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    // No explanation here: the answer is on the next page.
    const Vec2 first = options[0]->getPosition();
    createHint("向下滑动页面，点击老师", Vec2(first.x, first.y + 130));
    TapLevel::listen(this, false, CC_CALLBACK_2(G25::onTouchBegan, this), CC_CALLBACK_2(G25::onTouchMoved, this),
                     CC_CALLBACK_2(G25::onTouchEnded, this));
    return true;
}

void G25::answerCallback(Ref* /*sender*/) { answerWrongly(); }

bool G25::onTouchBegan(Touch* touch, Event* /*event*/) {
    startY = touch->getLocation().y;
    return true;
}

void G25::onTouchMoved(Touch* touch, Event* /*event*/) {
    // Positive when the finger has gone down: a touch that starts at y 900 and is now at 650 gives
    // 250, past the 200 needed to turn.
    const float down = startY - touch->getLocation().y;
    if (down > 200) openSecondPage();
    log("%f", down);
}

void G25::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void G25::openSecondPage() {
    if (turning) return;
    Scene* next = G25_1::createScene();
    // If the scene cannot be made, turning stays false, so a later move can try again.
    if (!next) return;
    turning = true;
    Director::getInstance()->replaceScene(TransitionSlideInT::create(0.5f, next));
}
