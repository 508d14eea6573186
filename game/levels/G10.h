#pragma once

#include "levels/ChoiceLevel.h"

// Question 10: how many elder brothers Aladdin has.
class G10 : public Base {
    ZQ_LEVEL(G10)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
