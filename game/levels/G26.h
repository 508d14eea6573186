#pragma once

#include "levels/TapLevel.h"

// Question 26: what to eat on a desert island; every option is wrong, the
// fish in the picture is right.
class G26 : public Base {
    ZQ_LEVEL(G26)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onCorrectAnswer(float dt);

private:
    std::array<cocos2d::MenuItem*, 4> options{};
    cocos2d::Sprite* fish = nullptr;
};
