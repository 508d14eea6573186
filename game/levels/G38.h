#pragma once

#include "levels/ChoiceLevel.h"

// Question 38: who has the most phone numbers.
class G38 : public Base {
    ZQ_LEVEL(G38)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
