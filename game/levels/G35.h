#pragma once

#include <string>

#include "levels/TapLevel.h"

// Question 35: wake the room-mate; tap the "Z" over him nine times. The four
// tools around him only hurt him (and cost a point).
class G35 : public Base {
    ZQ_LEVEL(G35)

    G35();
    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onToolTouched(const cocos2d::Vec2& location);
    void onToolAnimationDone();
    // Shows the explanation once the hit picture of a wrong answer has gone.
    void showAnswerAfterHit(float dt);

private:
    // The four tools, then the sleeper (or the picture of what a tool did to him).
    cocos2d::Vector<cocos2d::Sprite*> things;
    int tapCount = 0;
    // What each tool does to the sleeper, for the tools tagged 11 to 14.
    std::array<std::string, 4> pictureNames;
    // Set while a tool's picture shows, and for good once solved.
    int busy = 0;
};
