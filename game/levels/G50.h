#pragma once

#include "levels/DragSupport.h"

// Question 50: the "X" of the lives display is dragged into the gap of a
// noughts-and-crosses grid while a bomb counts down ten seconds.
class G50 : public Base {
    ZQ_LEVEL(G50)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    G50() = default;

    cocos2d::Node* dragged = nullptr;
    cocos2d::Vec2 lastPoint;
    cocos2d::Rect gapArea;
};
