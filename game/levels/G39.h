/*
 * Declares a choice level whose options array ChoiceLevel fills in setupLevel.
 */
#pragma once

#include "levels/ChoiceLevel.h"

// Question 39: what Xiaowen knows.
class G39 : public Base {
    ZQ_LEVEL(G39)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
