#pragma once

#include "levels/CupShuffle.h"

// Question 18, stage 2 of the cup shuffle.
class G18_01 : public Base {
    ZQ_LEVEL(G18_01)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // Taken, and ignored: only the tap decides.
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void update(float dt) override;

private:
    G18_01() = default;

    CupShuffle shuffle;
};
