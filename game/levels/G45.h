#pragma once

#include "levels/ChoiceLevel.h"
#include "levels/DragSupport.h"

// Question 45: the full stop missing from the title is dragged onto the empty
// eye of a face; the four options are all wrong.
class G45 : public Base {
    ZQ_LEVEL(G45)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);

private:
    G45() = default;

    ChoiceLevel::Options options{};
    DragSupport::IntPoint lastPoint;
    cocos2d::Node* dragged = nullptr;
};
