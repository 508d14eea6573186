#pragma once

#include "levels/ChoiceLevel.h"

// Question 14: the best translation of the opening of "Shu Dao Nan".
class G14 : public Base {
    ZQ_LEVEL(G14)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
