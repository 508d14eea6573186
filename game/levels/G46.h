#pragma once

#include "levels/ChoiceLevel.h"
#include "levels/DragSupport.h"

// Question 46: the strip between "28" and "48" is dragged away, which reveals
// the answer item underneath; the four ages are all wrong.
class G46 : public Base {
    ZQ_LEVEL(G46)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    G46() = default;

    ChoiceLevel::Options options{};
    DragSupport::FirstTouch first;
    DragSupport::IntPoint lastPoint;
    cocos2d::Node* dragged = nullptr;
    cocos2d::MenuItem* trickItem = nullptr;
};
