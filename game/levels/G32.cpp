/*
 * Question 32 as a plain choice level: ChoiceLevel builds it from kSpec and judges taps, with tag
 * 3, the third option, right.
 */
#include "levels/G32.h"

namespace {

const ChoiceSpec kSpec = {
    "32.  提问：为什么月亮不围着太阳转?",
    {"因为月亮上得嫦娥怕热", "因为月亮跟不上太阳的节奏", "因为月亮已经围着地球转", "因为月亮与太阳距离太远了"},
    3,
    33,
    "想想想，月亮还是围着地球转。",
    "",
};

}  // namespace

bool G32::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G32::answerCallback, this), options);
    return true;
}

void G32::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
