/*
 * Builds question 39 from kSpec through ChoiceLevel::build, and hands every press, with the same
 * spec, to ChoiceLevel::answer.
 */
#include "levels/G39.h"

namespace {

const ChoiceSpec kSpec = {
    "39.  晓雯你这么屌，__知道吗？",
    {"钾銣铯鈁", "你爸", "你妈", "教练"},
    1,
    36,
    "锂钠钾铷铯钫，最长的不选，还选什么。",
    "",
};

}  // namespace

bool G39::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G39::answerCallback, this), options);
    return true;
}

void G39::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
