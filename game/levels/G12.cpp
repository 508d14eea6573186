/*
 * Builds a choice question step by step rather than through ChoiceLevel::build, so the option
 * buttons can start lower beneath the long title; answers go to ChoiceLevel::answer with kSpec.
 */
#include "levels/G12.h"

USING_NS_CC;

namespace {

const ChoiceSpec kSpec = {
    "3.  “蒼茫哋兲涯媞莪哋愛,棉棉哋圊屾腳芐埖正開,什庅樣哋節湊媞蕞吖蕞搖擺,什庅樣哋謌聲財媞蕞開懷“以上诗句出自?",
    {"蕞炫姄蕏颩ゼ", "蕞挫dò" "\xEE\x9F\x88" "ɡ南風ゼ", "蕞賎泯頭碸ゼ", "蕞炫民zυ風ゼ"},
    4,
    36,
    "唱出来了没？唱出来了没！阁下必定精通各种神曲，火星文，广场舞等炫酷技能！",
    "",
};

// The four song lines need more room than a question: the buttons start lower.
const float kOptionsBelowSongLines = 300;

}  // namespace

bool G12::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G12::answerCallback, this);
    addBackground();
    Label* title = addTitle(kSpec.title);
    ChoiceLevel::addDialog(this, kSpec, answer);
    // The title is placed first so its Y sets the buttons' start: a title at Y 900 puts the first
    // button at 600. The hint comes after, as it takes the options.
    ChoiceLevel::addOptions(this, kSpec, answer, title->getPositionY() - kOptionsBelowSongLines, options);
    ChoiceLevel::addHint(this, kSpec, options);
    ChoiceLevel::addMenu(this, options);
    return true;
}

void G12::answerCallback(Ref* sender) { ChoiceLevel::answer(this, kSpec, sender); }
