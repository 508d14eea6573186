#include "levels/G18.h"

USING_NS_CC;

namespace {

// interval, first delay, move time, hint delay, cup 0's first partner, whole touch, explanation
const CupShuffle::Stage kStage = {1.0f, 1.5f, 0.3f, 0.33f, 1, false, nullptr};

}  // namespace

bool G18::setupLevel() {
    if (!Layer::init()) return false;
    shuffle.build(this, kStage);
    return true;
}

bool G18::onTouchBegan(Touch* touch, Event* /*event*/) { return shuffle.onTouchBegan(touch); }

void G18::update(float /*dt*/) { shuffle.update(); }
