/*
 * Builds a level whose title is question 9 on the shared choice layout: ChoiceLevel::build lays
 * out kSpec, and answerCallback hands each press to ChoiceLevel::answer.
 */
#include "levels/G47.h"

namespace {

const ChoiceSpec kSpec = {
    "9.  上课老师抽查背课文,小猪,小狗,小猫都举手了,老师会叫谁？",
    {"小猪", "小狗", "小猫", "小鸡"},
    2,
    36,
    "旺旺先（仙）背（贝），你今天吃了吗？",
    "",
};

}  // namespace

bool G47::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G47::answerCallback, this), options);
    return true;
}

void G47::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
