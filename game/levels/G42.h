#pragma once

#include "levels/Keypad.h"

// Question 42: a sum whose line break hides a digit, answered on a keypad.
class G42 : public Base {
    ZQ_LEVEL(G42)

    G42();
    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    Keypad keypad;
};
