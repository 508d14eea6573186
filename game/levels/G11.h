#pragma once

#include "levels/ChoiceLevel.h"

// Question 11: which country's soldiers stand in the straightest line.
class G11 : public Base {
    ZQ_LEVEL(G11)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
