#pragma once

#include "levels/ChoiceLevel.h"

// Question 13: Wang Laoji in English.
class G13 : public Base {
    ZQ_LEVEL(G13)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
