#pragma once

#include "levels/ChoiceLevel.h"
#include "levels/DragSupport.h"

// Question 20: the note on the box is dragged away, which reveals "过关"
// underneath; tapping it is the answer, the four options are all wrong.
class G05 : public Base {
    ZQ_LEVEL(G05)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    G05() = default;

    ChoiceLevel::Options options{};
    cocos2d::MenuItem* trickItem = nullptr;
    DragSupport::FirstTouch first;
    DragSupport::IntPoint lastPoint;
    cocos2d::Node* dragged = nullptr;
};
