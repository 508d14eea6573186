#include "levels/G18_01.h"

USING_NS_CC;

namespace {

// interval, first delay, move time, hint delay, cup 0's first partner, whole touch, explanation
const CupShuffle::Stage kStage = {0.4f, 1.5f, 0.2f, 0.23f, 2, true, nullptr};

}  // namespace

bool G18_01::setupLevel() {
    if (!Layer::init()) return false;
    shuffle.build(this, kStage);
    return true;
}

bool G18_01::onTouchBegan(Touch* touch, Event* /*event*/) { return shuffle.onTouchBegan(touch); }

void G18_01::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void G18_01::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

void G18_01::update(float /*dt*/) { shuffle.update(); }
