#pragma once

#include "levels/ChoiceLevel.h"

// Question 21: what to tell Mingyuan.
class G21 : public Base {
    ZQ_LEVEL(G21)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
