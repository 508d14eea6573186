#pragma once

#include "cocos2d.h"

// The scene in which a character is created: a background and the sign-up
// sheet, inside which every later creation screen lives.
class AnswerScene : public cocos2d::Scene {
public:
    CREATE_FUNC(AnswerScene);
    ~AnswerScene() override;
    bool init() override;

private:
    void initUI();

    cocos2d::Sprite* _background = nullptr;
};
