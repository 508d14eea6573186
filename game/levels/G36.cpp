/*
 * Question 36 as a plain choice level: ChoiceLevel builds it from kSpec and judges each tap, with
 * tag 2 right.
 */
#include "levels/G36.h"

namespace {

const ChoiceSpec kSpec = {
    "36.  大学生最容易得什么病？",
    {"颈椎病", "白血病", "蛇精病", "相思病"},
    2,
    36,
    "小心得了白学病咯，白学白学，青春啊。",
    "",
};

}  // namespace

bool G36::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G36::answerCallback, this), options);
    return true;
}

void G36::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
