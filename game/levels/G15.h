#pragma once

#include "levels/ChoiceLevel.h"

// Question 15: how martial-arts masters sense danger.
class G15 : public Base {
    ZQ_LEVEL(G15)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
