/*
 * A plain four-option choice: ChoiceLevel::build lays it out from kSpec, and each tap goes to
 * ChoiceLevel::answer with the same spec.
 */
#include "levels/G10.h"

namespace {

const ChoiceSpec kSpec = {
    "10.  阿拉丁的哥哥有几个?",
    {"1", "2", "3", "4"},
    3,
    36,
    "阿拉丁的哥哥是阿拉甲、阿拉乙、阿拉丙。",
    "",
};

}  // namespace

bool G10::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G10::answerCallback, this), options);
    return true;
}

void G10::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
