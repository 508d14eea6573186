/*
 * Four-option choice on a verse translation: ChoiceLevel::build creates it from kSpec, and
 * answerCallback passes each tap to ChoiceLevel::answer.
 */
#include "levels/G14.h"

namespace {

const ChoiceSpec kSpec = {
    "14.  对子岚《蜀道难》开篇“噫吁嚱!危乎高哉”一句的翻译,以下最正确的一项是()?",
    {"卧槽，真尼玛高", "莫泥马，要不要这么高", "玛丽隔壁，怎么那么高", "都怪景行那丫喊我来爬山"},
    1,
    36,
    "卧槽，真尼玛准",
    "",
};

}  // namespace

bool G14::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G14::answerCallback, this), options);
    return true;
}

void G14::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
