#pragma once

#include "levels/DragSupport.h"

// Question 44: the two bars of a music player are dragged together into a
// pause sign, which is then tapped; the speaker and the arrows are wrong.
class G44 : public Base {
    ZQ_LEVEL(G44)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);

private:
    G44() = default;

    cocos2d::Vec2 lastPoint;
    // What can still be touched: the bars not yet placed, the speaker and
    // the arrows.
    cocos2d::Vector<cocos2d::Sprite*> pieces;
    cocos2d::Node* dragged = nullptr;
    cocos2d::Rect pauseArea;
};
