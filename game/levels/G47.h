#pragma once

#include "levels/ChoiceLevel.h"

// Question 9: whom the teacher calls on to recite.
class G47 : public Base {
    ZQ_LEVEL(G47)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
