#pragma once

#include "levels/TrickLevel.h"

// Question 8: where the strangely dressed one is going; the answer is the word standing in the title's blank.
class G03 : public Base {
    ZQ_LEVEL(G03)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    cocos2d::MenuItem* trickItem = nullptr;
    ChoiceLevel::Options options{};
};
