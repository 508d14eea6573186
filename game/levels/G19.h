#pragma once

#include "levels/TapLevel.h"

// Question 19: find the smallest of seven dots; it stands in the title line.
class G19 : public Base {
    ZQ_LEVEL(G19)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // The dot whose area holds `location`, or null; a dot answers as it is found.
    cocos2d::Sprite* hitTest(const cocos2d::Vec2& location);
    void onCorrectAnswer(float dt);

private:
    cocos2d::Vector<cocos2d::Sprite*> dots;
    cocos2d::Sprite* target = nullptr;
};
