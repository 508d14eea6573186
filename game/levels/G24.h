#pragma once

#include "levels/ChoiceLevel.h"

// Question 24: a translation of "unbelievable".
class G24 : public Base {
    ZQ_LEVEL(G24)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
