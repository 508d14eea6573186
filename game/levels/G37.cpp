/*
 * Question 37 as a plain choice level built from kSpec by ChoiceLevel, with tag 3, the third
 * option, right.
 */
#include "levels/G37.h"

namespace {

const ChoiceSpec kSpec = {
    "37.  都教授和叫兽为什么不能在一起？",
    {"因为都教授回星星去了", "因为没有攻", "因为受受不亲", "因为他们会打起来"},
    3,
    36,
    "授受不亲啊，还是找只攻吧。",
    "",
};

}  // namespace

bool G37::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G37::answerCallback, this), options);
    return true;
}

void G37::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
