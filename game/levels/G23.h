#pragma once

#include "levels/ChoiceLevel.h"

// Question 23: what set off the May Fourth Movement.
class G23 : public Base {
    ZQ_LEVEL(G23)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
