#pragma once

#include "levels/ChoiceLevel.h"

// Question 3: which song the four lines in look-alike characters come from.
class G12 : public Base {
    ZQ_LEVEL(G12)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
