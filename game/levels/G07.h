#pragma once

#include "levels/DragSupport.h"

// Question 29: a brick thrown at one of five figures in a pond; the lifeguard
// is the one to hit.
class G07 : public Base {
    ZQ_LEVEL(G07)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);
    void onThrowMissed(float dt);

private:
    G07() = default;
    cocos2d::Rect brickBox() const;

    DragSupport::IntPoint lastPoint;
    cocos2d::Node* dragged = nullptr;
    cocos2d::Sprite* bangPicture = nullptr;
    cocos2d::Rect brickArea;
    // Not 0 once a throw was taken; re-armed only by a later drag of at least
    // five moves, so a brick resting on a figure is not thrown again and again.
    int thrown = 0;
    int moveCount = 0;
};
