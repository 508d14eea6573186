#pragma once

#include "levels/TrickLevel.h"

// Question 2: "1 + 1 = ?" with four silly options; the answer is the
// question's own number in front of the title.
class G02 : public Base {
    ZQ_LEVEL(G02)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    cocos2d::MenuItem* trickItem = nullptr;
    ChoiceLevel::Options options{};
};
