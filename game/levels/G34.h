#pragma once

#include "levels/Keypad.h"

// Question 34: a riddle about two mothers, answered with two characters from a keypad.
class G34 : public Base {
    ZQ_LEVEL(G34)

    G34();
    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    Keypad keypad;
};
