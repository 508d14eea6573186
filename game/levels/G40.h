#pragma once

#include "levels/ChoiceLevel.h"

// Question 40: what the cow and the frog buy at the market.
class G40 : public Base {
    ZQ_LEVEL(G40)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
