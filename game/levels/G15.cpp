/*
 * A four-option choice made by ChoiceLevel::build from kSpec; every option tap is judged by
 * ChoiceLevel::answer against the same spec.
 */
#include "levels/G15.h"

namespace {

const ChoiceSpec kSpec = {
    "15.  武林高手是凭什么识别杀气的?",
    {"对手排场", "天气状态", "人品", "背景音乐"},
    4,
    36,
    "听到危险的声音还不跑吗？",
    "",
};

}  // namespace

bool G15::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G15::answerCallback, this), options);
    return true;
}

void G15::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
