/*
 * Builds the family-background step: six priced options in a column under the prompt and a coin
 * display, with SetSkill as the next screen.
 */
#include "screens/setFamilyBG.h"

#include <algorithm>

#include "screens/SetSkill.h"

USING_NS_CC;

setFamilyBG::~setFamilyBG() = default;

bool setFamilyBG::init()
{
    if (!ChoiceScreen::init()) {
        return false;
    }
    const Vec2 paper = addPaper()->getPosition();
    const Vec2 prompt = addPrompt("请选择出身", Vec2(visibleSize.width / 2, paper.y + 390))->getPosition();
    const Vector<MenuItem*> buttons = makeOptionColumn(
        {"高富帅(30币)", "富二代(40币)", "官二代(50币)", "军二代(50币)", "我爸是何远(100币)", "穷逼(免费)"}, prompt,
        false);
    // The six slots of optionItems take the column's buttons in label order, so the label list and
    // the array size go together.
    std::copy(buttons.begin(), buttons.end(), optionItems.begin());
    addOptionMenu(buttons, 3);
    addCoinDisplay(this);

    setOptions({{1, 30, 0}, {2, 40, 0}, {3, 50, 0}, {4, 50, 0}, {5, 100, 0}, {6, 0, 5}},
               [] { return SetSkill::create(); });
    return true;
}
