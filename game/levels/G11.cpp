/*
 * Four-option choice built entirely by ChoiceLevel::build from kSpec; the shared callback hands
 * every tap to ChoiceLevel::answer with that spec.
 */
#include "levels/G11.h"

namespace {

const ChoiceSpec kSpec = {
    "11.  哪个国家的兵站得最齐?",
    {"中国", "日本", "美国", "法国"},
    2,
    36,
    "日本有个明星滨（兵）崎（齐）步（不）？",
    "",
};

}  // namespace

bool G11::setupLevel() {
    if (!Layer::init()) return false;
    ChoiceLevel::build(this, kSpec, CC_CALLBACK_1(G11::answerCallback, this), options);
    return true;
}

void G11::answerCallback(cocos2d::Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
