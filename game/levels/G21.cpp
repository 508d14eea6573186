/*
 * Question 21 as a plain choice level: ChoiceLevel builds it from kSpec, and every option tap goes
 * to ChoiceLevel::answer with that spec.
 */
#include "levels/G21.h"

namespace {

// The third field names the right option by its tag, counted from 1, so 4 marks the fourth.
const ChoiceSpec kSpec = {
    "21.  如果你见到了明远,你最想告诉他什么?",
    {"我要跟你好好学习", "我们交个朋友吧", "送我台苹果吧", "我暂时还不想见到他"},
    4,
    36,
    "好死不如赖活着。",
    "",
};

}  // namespace

bool G21::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G21::answerCallback, this), options);
    return true;
}

void G21::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
