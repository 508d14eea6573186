/*
 * Builds the difficulty sheet: four buttons, tags 1 to 4, stacked below the prompt, priced 50, 40,
 * 20 and free, with setCountry next.
 */
#include "screens/SetDifficulty.h"

#include "screens/setCountry.h"

USING_NS_CC;

SetDifficulty::~SetDifficulty() = default;

bool SetDifficulty::init()
{
    if (!ChoiceScreen::init()) {
        return false;
    }
    const Vec2 paper = addPaper()->getPosition();
    const Vec2 prompt = addPrompt("请选择生存难度", Vec2(visibleSize.width / 2, paper.y + 380))->getPosition();
    const char* labels[] = {"简单(50币)", "中等(40币)", "困难(20币)", "深渊(免费)"};
    Vector<MenuItem*> buttons;
    for (int tag = 1; tag <= 4; ++tag) {
        // Tag 1 sits 180 below the prompt and tag 4 sits 180 + 3×150 = 630 below.
        const float y = prompt.y - 180 - 150 * static_cast<float>(tag - 1);
        buttons.pushBack(makeOptionButton(tag, labels[tag - 1], Vec2(prompt.x, y)));
    }
    addOptionMenu(buttons, 3);
    addCoinDisplay(this);

    setOptions({{1, 50, 0}, {2, 40, 0}, {3, 20, 0}, {4, 0, 5}}, [] { return setCountry::create(); });
    return true;
}
