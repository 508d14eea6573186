#include "screens/SetSex.h"

#include "screens/SetReChange.h"

USING_NS_CC;

SetSex::~SetSex() = default;

bool SetSex::init()
{
    if (!ChoiceScreen::init()) {
        return false;
    }
    const Vec2 paper = addPaper()->getPosition();
    addPrompt("请选择性别:", Vec2(paper.x, paper.y + 360));
    MenuItem* male = makeOptionButton(1, "男(免费)", Vec2(paper.x, paper.y + 80));
    MenuItem* female = makeOptionButton(2, "女(50币)", Vec2(paper.x, male->getPositionY() - 120));
    addOptionMenu({male, female}, 3);
    addCoinDisplay(this);

    // The 50 coins of the girl pay for the sex, not for the character: they
    // count toward neither score.
    setOptions({{1, 0, 5, 0}, {2, 50, 5, 2}}, [] { return SetReChange::create(); });
    return true;
}
