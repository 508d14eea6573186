/*
 * Question 23 as a plain choice level: ChoiceLevel::build lays it out from kSpec, and
 * ChoiceLevel::answer judges each tap with tag 1 right.
 */
#include "levels/G23.h"

namespace {

const ChoiceSpec kSpec = {
    "23.  五四运动的导火线是什么?",
    {"五一只放三天假", "一条绳子", "五四又要上课了", "国民身体素质不好,集体去运动"},
    1,
    33,
    "说好的黄金周呢？！",
    "",
};

}  // namespace

bool G23::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G23::answerCallback, this), options);
    return true;
}

void G23::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
