#pragma once

#include "levels/ChoiceLevel.h"
#include "levels/DragSupport.h"

// Question 28: the "4" slid into the title in front of the "5" makes the sum
// 45 / 9, and then "5" is the answer.
class G28 : public Base {
    ZQ_LEVEL(G28)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);

private:
    G28() = default;

    ChoiceLevel::Options options{};
    DragSupport::IntPoint lastPoint;
    cocos2d::Node* dragged = nullptr;
    bool fourPlaced = false;
};
