#pragma once

#include "levels/ChoiceLevel.h"

// Question 5: the plural of "Boy".
class G20 : public Base {
    ZQ_LEVEL(G20)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
