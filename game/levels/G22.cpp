/*
 * Question 4 (class G22) as a plain choice level built from kSpec by ChoiceLevel, where tag 1, the
 * first option, is right and each tap is judged by ChoiceLevel::answer.
 */
#include "levels/G22.h"

namespace {

const ChoiceSpec kSpec = {
    "4.  教室里有25张桌子、20条凳子，请问老师几岁?",
    {"尼玛,你算给我看看", "25+20=45岁", "25-20=5岁", "卧槽"},
    1,
    33,
    "卧槽，这还真没关系，不知是哪位老湿出的。",
    "",
};

}  // namespace

bool G22::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G22::answerCallback, this), options);
    return true;
}

void G22::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
