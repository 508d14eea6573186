#pragma once

#include "levels/ChoiceLevel.h"

// Question 4: the teacher's age from the desks and stools.
class G22 : public Base {
    ZQ_LEVEL(G22)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
