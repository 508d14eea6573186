#include "levels/G17.h"

#include "levels/TapLevel.h"

USING_NS_CC;

bool G17::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G17::answerCallback, this);
    const float w = visibleSize.width;

    addBackground();
    Label* title = addTitle("30.               is the 最珍贵的.");
    const float ty = title->getPositionY();
    trickItem = TrickLevel::createTrickLabel("WHAT", 36, Vec2(w / 2 - 180, ty), answer);
    TrickLevel::addDialog(this, "标点符号可以看出问题的所在。", answer);
    // The hint text stays where the hint puts it, unless that is off the screen.
    createHint("点击what", trickItem->getPosition());
    TapLevel::keepHintTextOnScreen(this);
    TrickLevel::addOptions(this, {"红萝卜!", "黄蜂!", "法郎士!", "癌症!"}, ty - 220, answer, options);
    // The word shares the options' menu: once it is tapped nothing in it answers again.
    TrickLevel::addMenus(this, {options[0], options[1], options[2], options[3], trickItem}, nullptr);
    return true;
}

void G17::answerCallback(Ref* sender) { TrickLevel::answer(this, sender, schedule_selector(G17::onCorrectAnswer)); }

void G17::onCorrectAnswer(float /*dt*/) { solve(); }
