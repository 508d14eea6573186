#pragma once

#include "levels/ChoiceLevel.h"

// Question 31: what one to five people have 3, 4, 5, 7 and 6 of.
class G31 : public Base {
    ZQ_LEVEL(G31)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
