#pragma once

#include "levels/ChoiceLevel.h"

// Question 7: the alphabet once ET has left.
class G29 : public Base {
    ZQ_LEVEL(G29)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
