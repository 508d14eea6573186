/*
 * Question 8 works like the other trick questions: the answer is a tappable word placed over the
 * bracketed blank in the title. The four options, the dialog and the menus come from TrickLevel,
 * and a correct answer reaches onCorrectAnswer, which calls solve.
 */
#include "levels/G03.h"

USING_NS_CC;

bool G03::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G03::answerCallback, this);

    addBackground();
    Label* title = addTitle(
        "8.  有一个头戴安全帽,上面绑着一把扇子,左手拿着电风扇,右手拿着水壶,"
        "脚穿溜冰鞋,正『             』奕奕的走去医院,请问它要去哪间病院?");
    const Vec2 t = title->getPosition();
    // The word fills the bracketed blank of the title.
    trickItem = TrickLevel::createTrickLabel("精神", 36, Vec2(t.x + 75, t.y - 147), answer);
    TrickLevel::addDialog(this, "看这身装扮，一看就知道精神有点问题了", answer);
    createHint("点击'精神'", trickItem->getPosition());
    hintLabel->setPosition(hintMarker->getPosition() + Vec2(-80, -100));
    TrickLevel::addOptions(this, {"玛丽", "男科", "妇科", "同好"}, t.y - 300, answer, options);
    TrickLevel::addMenus(this, {options.begin(), options.end()}, trickItem);
    return true;
}

void G03::answerCallback(Ref* sender) { TrickLevel::answer(this, sender, schedule_selector(G03::onCorrectAnswer)); }

void G03::onCorrectAnswer(float /*dt*/) { solve(); }
