#pragma once

#include "levels/ChoiceLevel.h"

// Question 6: the question to be read upside down.
class G06 : public Base {
    ZQ_LEVEL(G06)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
