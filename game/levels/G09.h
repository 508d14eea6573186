#pragma once

#include "levels/Keypad.h"

// Question 47: a fourteen-character verse that reads the same backwards, composed from six characters.
class G09 : public Base {
    ZQ_LEVEL(G09)

    G09();
    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);

private:
    Keypad keypad;
};
