#pragma once

#include "levels/TapLevel.h"

// Question 33: whose is this bird's foot; the right option, "...", shows
// the foot's owner.
class G33 : public Base {
    ZQ_LEVEL(G33)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    void onFootAnimationDone();
    // Shows the explanation once the hit picture of a wrong answer has gone.
    void showAnswerAfterHit(float dt);

private:
    std::array<cocos2d::MenuItem*, 4> options{};
};
