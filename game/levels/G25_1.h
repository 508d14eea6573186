#pragma once

#include "levels/TapLevel.h"

// The second page of question 25: tap the teacher. No header, no title, no hint.
class G25_1 : public Base {
    ZQ_LEVEL(G25_1)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onCorrectAnswer();
};
