#pragma once

#include "levels/ChoiceLevel.h"

// Question 37: why the professor and the beast cannot be together.
class G37 : public Base {
    ZQ_LEVEL(G37)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
