/*
 * Question 31 as a plain choice level built and judged by ChoiceLevel from kSpec, where tag 1, the
 * first option, is right.
 */
#include "levels/G31.h"

namespace {

const ChoiceSpec kSpec = {
    "31.  一人有3个,二人有4个,三人有5个,四人有7个,五人呢反而有6个,问这是什么东西啊?",
    {"笔画", "文字", "数字", "以上都不对"},
    1,
    33,
    "这题你都会了，报考蓝翔、新东方不再是梦想！",
    "",
};

}  // namespace

bool G31::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G31::answerCallback, this), options);
    return true;
}

void G31::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
