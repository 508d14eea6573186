#pragma once

#include "levels/ChoiceLevel.h"

// Question 32: why the moon does not go round the sun.
class G32 : public Base {
    ZQ_LEVEL(G32)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
