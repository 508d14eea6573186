/*
 * Question 2 is built from TrickLevel steps: a title, a tappable "2" just before it as the real
 * answer, the dialog, a hint on that "2", four decoy options and the menus. Answers go to
 * TrickLevel::answer with the onCorrectAnswer selector, which solves the level.
 */
#include "levels/G02.h"

USING_NS_CC;

bool G02::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G02::answerCallback, this);
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    Label* title = addTitle("、1 + 1 = ?", 86, Vec2(w / 2 - 220, h - 180));
    const float ty = title->getPositionY();
    // The "2" that numbers the question stands just in front of the title.
    trickItem = TrickLevel::createTrickLabel("2", 86, Vec2(w / 2 - 240, ty), answer);
    TrickLevel::addDialog(this, "看这些选项，没发现问题就真的二了。", answer);
    createHint("点击'2'", trickItem->getPosition());
    hintLabel->setPosition(hintMarker->getPosition() + Vec2(-40, -100));
    TrickLevel::addOptions(this, {"3", "69", "田", "爷不知道"}, ty - 220, answer, options);
    // The trick item is passed on its own, apart from the four decoys.
    TrickLevel::addMenus(this, {options.begin(), options.end()}, trickItem);
    return true;
}

void G02::answerCallback(Ref* sender) { TrickLevel::answer(this, sender, schedule_selector(G02::onCorrectAnswer)); }

void G02::onCorrectAnswer(float /*dt*/) { solve(); }
