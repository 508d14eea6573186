#pragma once

#include "levels/ChoiceLevel.h"

// Question 36: what illness students catch most easily.
class G36 : public Base {
    ZQ_LEVEL(G36)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
