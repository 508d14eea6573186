#pragma once

#include <array>

#include "levels/DragSupport.h"

// Question 12: a black stone dragged out of the title into the gap of a
// four-in-a-row board.
class G08 : public Base {
    ZQ_LEVEL(G08)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);
    void onCorrectAnswer(float dt);

private:
    G08();

    // The stones, 1 white, 2 black; index 4 * row + column, row 0 at the bottom.
    std::array<int, 16> board{};
    cocos2d::Node* dragged = nullptr;
    DragSupport::IntPoint lastPoint;
    cocos2d::Rect correctGap;
    cocos2d::Rect wrongGap;
    std::array<int, 16> cellTags{};
};
