#pragma once

#include "levels/ChoiceLevel.h"
#include "levels/DragSupport.h"

// Question 48: pulling the plug drains the water, so nobody needs saving; the
// four options are all wrong.
class G48 : public Base {
    ZQ_LEVEL(G48)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    G48() = default;

    ChoiceLevel::Options options{};
    DragSupport::FirstTouch first;
    DragSupport::IntPoint lastPoint;
    // Never cleared: once picked, the plug follows every later drag.
    cocos2d::Node* dragged = nullptr;
    cocos2d::Sprite* water = nullptr;
};
