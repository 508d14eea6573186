#pragma once

#include "levels/ChoiceLevel.h"

// Question 27: the shopkeeper's loss from the fake note.
class G27 : public Base {
    ZQ_LEVEL(G27)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
