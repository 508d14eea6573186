#pragma once

#include "cocos2d.h"

// The home screen: the title picture, six buttons (start, settings, share,
// discover, coins, guide) and, once per run, the home-page notice pop-up.
// In review mode the discover, coins and guide buttons are hidden and the
// start button goes straight to the first question.
class MenuScene : public cocos2d::Scene {
public:
    // Button tags, which onButton dispatches on.
    enum ButtonTag {
        kStartTag = 2,
        kSettingsTag = 4,
        kShareTag = 5,
        kDiscoverTag = 6,
        kCoinsTag = 7,
        kGuideTag = 11,
    };

    CREATE_FUNC(MenuScene);

    ~MenuScene() override;

    bool init() override;
    void initUI();
    void onButton(cocos2d::Ref* sender);

private:
    void showNotice();

    cocos2d::Sprite* _background = nullptr;
    cocos2d::MenuItemImage* _shareButton = nullptr;
};
