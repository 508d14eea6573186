/*
 * Question 7 (class G29) as a plain choice level from kSpec, with tag 2, the option "21", right
 * and hint text given.
 */
#include "levels/G29.h"

namespace {

const ChoiceSpec kSpec = {
    "7.  有ABCD..26个字母,如果ET走后剩多少个?",
    {"0", "21", "23", "25"},
    2,
    33,
    "ET开走了UFO，所以是少了5个",
    "21",
};

}  // namespace

bool G29::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G29::answerCallback, this), options);
    return true;
}

void G29::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
