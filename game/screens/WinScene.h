#pragma once

#include "cocos2d.h"

// After the last question: the end picture, a share and the way home.
class WinScene : public cocos2d::Layer {
public:
    enum ButtonTag { kShareTag = 1, kHomeTag = 2 };

    CREATE_FUNC(WinScene);
    static cocos2d::Scene* createScene();

    WinScene();
    ~WinScene() override;
    bool init() override;

    void onButton(cocos2d::Ref* sender);

private:
    cocos2d::Size _visibleSize;
    cocos2d::Vec2 _visibleOrigin;
};
