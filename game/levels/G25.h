#pragma once

#include "levels/TapLevel.h"

// Question 25: what matters most in an exam; every option is wrong, and a
// swipe down turns to a second page.
class G25 : public Base {
    ZQ_LEVEL(G25)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void openSecondPage();

private:
    float startY = 0;
    // Set once the page starts turning: later moves must not turn it again.
    bool turning = false;
    std::array<cocos2d::MenuItem*, 4> options{};
};
