/*
 * Question 24 as a plain choice level whose layout and answer checks both come from ChoiceLevel,
 * driven by the one kSpec with tag 1 right.
 */
#include "levels/G24.h"

namespace {

const ChoiceSpec kSpec = {
    "24.  请翻译unbelievable?",
    {"安宝力我宝", "啊怕鲁死宝", "安给力我宝", "力哥力给宝"},
    1,
    33,
    "Why are you so diao。",
    "",
};

}  // namespace

bool G24::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G24::answerCallback, this), options);
    return true;
}

void G24::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
