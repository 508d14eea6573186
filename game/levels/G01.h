#pragma once

#include "levels/ChoiceLevel.h"

// Question 1: the riddle couplet about the hot-water flask; starts the level music and full integrity.
class G01 : public Base {
    ZQ_LEVEL(G01)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    ChoiceLevel::Options options{};
};
