/*
 * Question 27 as a plain choice level from kSpec; tag 3, the option "50", is right, and
 * ChoiceLevel::answer judges every tap.
 */
#include "levels/G27.h"

namespace {

const ChoiceSpec kSpec = {
    "27.  小明去买电扇15元,给老板50元。老板找回35元,后面老板发现50元是假币!请问,老板损失多少钱?",
    {"15", "35", "50", "90"},
    3,
    33,
    "就是15+35的题目，不用想多了。",
    "",
};

}  // namespace

bool G27::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G27::answerCallback, this), options);
    return true;
}

void G27::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
