#pragma once

#include "levels/CupShuffle.h"

// Question 18, stage 3 of the cup shuffle: the fastest, and the one that
// shows the explanation.
class G18_02 : public Base {
    ZQ_LEVEL(G18_02)

    bool setupLevel() override;
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    // Taken, and ignored: only the tap decides.
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void update(float dt) override;
    // The explanation's OK leaves the question.
    void answerCallback(cocos2d::Ref* sender);

private:
    G18_02() = default;

    CupShuffle shuffle;
};
