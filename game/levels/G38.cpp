/*
 * Question 38 as a plain choice level from kSpec; ChoiceLevel lays it out and judges taps, with
 * tag 3 right.
 */
#include "levels/G38.h"

namespace {

const ChoiceSpec kSpec = {
    "38.  说世界上谁的手机号最多？",
    {"陈小姐", "秦小姐", "包小姐", "多小姐"},
    3,
    36,
    "包小姐，你也想包小姐吗？到街上找找电话号码吧。",
    "",
};

}  // namespace

bool G38::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G38::answerCallback, this), options);
    return true;
}

void G38::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
