#pragma once

#include "cocos2d.h"

// The first screen of every launch: a small animation and a "Loading" text
// with cycling dots, until the start-up gate posts "jump"; then a fade to the
// main menu.
class LoadingScene : public cocos2d::Layer {
public:
    static cocos2d::Scene* createScene();
    CREATE_FUNC(LoadingScene);

    ~LoadingScene() override;

    bool init() override;
    void update(float dt) override;
    void onJump(cocos2d::Ref* object);

private:
    cocos2d::Label* _loadingLabel = nullptr;
    int _dotCounter = 0;
};
