#pragma once

#include "levels/TrickLevel.h"

// Question 30: the English half-sentence with a word missing; the answer stands in the blank after the number.
class G17 : public Base {
    ZQ_LEVEL(G17)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    cocos2d::MenuItem* trickItem = nullptr;
    ChoiceLevel::Options options{};
};
