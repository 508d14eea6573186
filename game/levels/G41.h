#pragma once

#include "levels/Keypad.h"

// Question 41: the number of the parking space the car stands on, read upside down.
class G41 : public Base {
    ZQ_LEVEL(G41)

    G41();
    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    Keypad keypad;
};
