/*
 * Builds the top-up sheet with two buttons and routes their presses. Only tag 2, the skip, is in
 * the option table, free and leading to SetDifficulty. onChoice catches tag 1 itself and opens the
 * offer wall without leaving the screen.
 */
#include "screens/SetReChange.h"

#include "GameConfig.h"
#include "screens/SetDifficulty.h"

USING_NS_CC;

namespace {
const int kTopUpTag = 1;
}

SetReChange::~SetReChange() = default;

bool SetReChange::init()
{
    if (!ChoiceScreen::init()) {
        return false;
    }
    const int sex = UserDefault::getInstance()->getIntegerForKey("sex", 0);
    log("sex----->%d", sex);

    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const Vec2 paper = addPaper()->getPosition();
    addPrompt("充值\n可使你的人生更丰富", Vec2(w / 2, paper.y + 360));
    Label* note = blackLabel("攒够200积分可去除广告！！！", 24);
    note->setPosition(w / 2, 0.65f * h);
    addChild(note, 2);

    // Only a girl figure tops up as "老娘"; "sex" is never written outside 0 to 3.
    const bool girl = sex == 2 || sex == 3;
    MenuItem* topUp = makeOptionButton(kTopUpTag, girl ? "老娘要充!!" : "老子要充!!", Vec2(paper.x, paper.y + 80),
                                       false, &topUpLabel);
    MenuItem* skip = makeOptionButton(2, "没钱不充!", Vec2(paper.x, topUp->getPositionY() - 120));
    addOptionMenu({topUp, skip}, 3);
    addCoinDisplay(this);

    setOptions({{2, 0, 4}}, [] { return SetDifficulty::create(); });
    return true;
}

void SetReChange::onChoice(Ref* sender)
{
    Node* item = dynamic_cast<Node*>(sender);
    // The top-up is caught only while blocked is 0, and returning here keeps the screen so it can
    // be pressed again.
    if (blocked == 0 && item && item->getTag() == kTopUpTag) {
        openRandomOfferWall();
        return;
    }
    // Every other press, and a top-up while blocked is nonzero, goes to the base handler.
    ChoiceScreen::onChoice(sender);
}
