#include "levels/G50.h"

#include "SimpleAudioEngine.h"

USING_NS_CC;

namespace {

const char* const kExplanation = "谁说X就不能赢了！？";
const char* const kHint = "移动叉叉到第三行空格";

}  // namespace

bool G50::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    startBomb();
    addTitle("WIN!", 120, Vec2(w / 2 - 60, 0.8f * h));

    Sprite* grid = Sprite::create("jing.png");
    grid->setPosition(w / 2, h / 2);
    addChild(grid, 1);
    // The empty square of the grid's third row.
    gapArea = Rect(w / 2 - 70, 0.3f * h, 120, 120);

    DragSupport::addListener(this, false);
    createTipDialog(kExplanation);
    tipOkItem->setCallback(CC_CALLBACK_1(G50::answerCallback, this));

    // The piece is the header's own "X"; its hint text sits above the marker.
    const Vec2 x = getChildByTag(kTimesSignTag)->getPosition();
    createHint(kHint, Vec2(x.x + 30, x.y));
    hintLabel->setPosition(hintMarker->getPositionX() - 150, hintMarker->getPositionY() + 100);
    return true;
}

void G50::answerCallback(Ref* sender) {
    if (DragSupport::tagOf(sender) != kOkTag) return;
    CocosDenshion::SimpleAudioEngine::getInstance()->pauseBackgroundMusic();
    goToNextLevel();
}

bool G50::onTouchBegan(Touch* touch, Event* /*event*/) {
    dragged = nullptr;
    const Vec2 p = DragSupport::touchPoint(touch);
    lastPoint = p;
    Node* times = getChildByTag(kTimesSignTag);
    if (!DragSupport::box(times).containsPoint(p)) return false;
    dragged = times;
    return true;
}

void G50::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (dragged) DragSupport::follow(dragged, DragSupport::touchPoint(touch), lastPoint);
}

void G50::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (!dragged || !gapArea.containsPoint(DragSupport::touchPoint(touch))) return;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    dragged->setPosition(w / 2, 0.4f * h - 30);
    // Stops the countdown for good, and with it a pending onCorrectAnswer,
    // which a drop that still counts schedules again.
    stopBomb();
    if (solved != 0 || hitAnimating) return;
    Sprite* line = Sprite::create("hengxian.png");
    line->setPosition(w / 2, h / 2 - 150);
    addChild(line, 6);
    scheduleOnce(schedule_selector(G50::onCorrectAnswer), 0.3f);
}

void G50::onCorrectAnswer(float /*dt*/) { solve(); }
