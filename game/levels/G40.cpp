/*
 * Puts question 40 on the shared choice layout: ChoiceLevel::build draws kSpec's four options, and
 * each press goes through answerCallback to ChoiceLevel::answer.
 */
#include "levels/G40.h"

namespace {

const ChoiceSpec kSpec = {
    "40.  一头牛带着青蛙去市场买东西，它们买了什么？",
    {"瓜子", "西瓜", "冬瓜", "木瓜"},
    4,
    36,
    "牛只会：“眸“ 青蛙就“呱”，只能买到木瓜了，坑了没有",
    "",
};

}  // namespace

bool G40::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G40::answerCallback, this), options);
    return true;
}

void G40::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
