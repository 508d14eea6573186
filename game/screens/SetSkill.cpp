/*
 * Builds the main-skill step of character creation: a column of six priced options under the
 * prompt, a coin display, and SetLooks as the next screen.
 */
#include "screens/SetSkill.h"

#include <algorithm>

#include "screens/SetLooks.h"

USING_NS_CC;

SetSkill::~SetSkill() = default;

bool SetSkill::init()
{
    if (!ChoiceScreen::init()) {
        return false;
    }
    const Vec2 paper = addPaper()->getPosition();
    const Vec2 prompt = addPrompt("请选择主要技能", Vec2(visibleSize.width / 2, paper.y + 390))->getPosition();
    const Vector<MenuItem*> buttons = makeOptionColumn(
        {"赚钱(100币)", "把妹(100币)", "文艺(50币)", "技工(30币)", "泡面(10币)", "毛都不会(免费)"}, prompt, true);
    std::copy(buttons.begin(), buttons.end(), optionItems.begin());
    addOptionMenu(buttons, 3);
    addCoinDisplay(this);

    // The second number of each entry equals the price on its button's label, with free as zero.
    setOptions({{1, 100, 0}, {2, 100, 0}, {3, 50, 0}, {4, 30, 0}, {5, 10, 0}, {6, 0, 11}},
               [] { return SetLooks::create(); });
    return true;
}
