#pragma once

#include "levels/CupShuffle.h"

// Question 18, stage 1 of the cup shuffle: the slowest.
class G18 : public Base {
    ZQ_LEVEL(G18)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void update(float dt) override;

private:
    G18() = default;

    CupShuffle shuffle;
};
