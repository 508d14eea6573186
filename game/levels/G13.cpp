/*
 * Lays out a four-option translation choice from kSpec through ChoiceLevel::build; taps on the
 * options reach ChoiceLevel::answer along with that same spec.
 */
#include "levels/G13.h"

namespace {

const ChoiceSpec kSpec = {
    "13.  请用英语翻译王老吉?",
    {"King old lucky", "the king is always luck", "lucky king is old", "ji lao wang"},
    4,
    36,
    "恭喜你捡了一块肥皂（基佬王）",
    "",
};

}  // namespace

bool G13::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G13::answerCallback, this), options);
    return true;
}

void G13::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
