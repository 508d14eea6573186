/*
 * A four-option choice built by ChoiceLevel::build from kSpec, with each tap passed on to
 * ChoiceLevel::answer and that spec.
 */
#include "levels/G20.h"

namespace {

const ChoiceSpec kSpec = {
    "5.  Boy的复数形式是?",
    {"Boys", "BoyBoy", "BB", "Gay"},
    4,
    36,
    "拥有好基友，生活更美好",
    "",
};

}  // namespace

bool G20::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G20::answerCallback, this), options);
    return true;
}

void G20::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
