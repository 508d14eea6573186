#include "levels/G18_02.h"

#include "levels/DragSupport.h"

USING_NS_CC;

namespace {

// interval, first delay, move time, hint delay, cup 0's first partner, whole touch, explanation
const CupShuffle::Stage kStage = {0.26f, 1.9f, 0.17f, 0.2f, 2, true, "阁下一双火眼金睛，连 1毛钱都逃不出你的法眼。"};

}  // namespace

bool G18_02::setupLevel() {
    if (!Layer::init()) return false;
    shuffle.build(this, kStage, CC_CALLBACK_1(G18_02::answerCallback, this));
    return true;
}

bool G18_02::onTouchBegan(Touch* touch, Event* /*event*/) { return shuffle.onTouchBegan(touch); }

void G18_02::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void G18_02::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void G18_02::update(float /*dt*/) { shuffle.update(); }

void G18_02::answerCallback(Ref* sender) {
    if (DragSupport::tagOf(sender) == kOkTag) goToNextLevel();
}
