#pragma once

#include "levels/TrickLevel.h"

// Question 22: which animal goes with the north; the answer is the turtle in the top left corner.
class G04 : public Base {
    ZQ_LEVEL(G04)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    ChoiceLevel::Options options{};
    // Turtle, cat, snake, bird: tags 5 to 8; only the turtle is right.
    std::array<cocos2d::MenuItem*, 4> pictures{};
};
