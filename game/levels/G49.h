#pragma once

#include "levels/DragSupport.h"

// Question 49: the flag is dragged in front of the runner who speaks; tapping
// a runner is wrong.
class G49 : public Base {
    ZQ_LEVEL(G49)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void answerCallback(cocos2d::Ref* sender);
    void onRunnerDone(float dt);

private:
    G49() = default;

    cocos2d::Vec2 lastPoint;
    cocos2d::Node* dragged = nullptr;
    cocos2d::Menu* runnerMenu = nullptr;
    cocos2d::MenuItem* runner1 = nullptr;
    cocos2d::MenuItem* runner2 = nullptr;
    cocos2d::Rect frontArea;
    cocos2d::Rect stripArea;
};
