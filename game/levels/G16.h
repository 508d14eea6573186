#pragma once

#include "levels/TrickLevel.h"

// Question 16: pick the right answer to "pass"; the answer is the word in the title's blank.
class G16 : public Base {
    ZQ_LEVEL(G16)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    ChoiceLevel::Options options{};
    cocos2d::MenuItem* trickItem = nullptr;
};
