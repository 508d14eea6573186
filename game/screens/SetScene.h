#pragma once

#include "cocos2d.h"

// The settings screen: a speaker that switches music and sound effects on and
// off, the credits window, the feedback form and the way back to the menu.
class SetScene : public cocos2d::Scene {
public:
    enum Tag {
        kSpeakerTag = 1,
        kCreditsTag = 2,
        kFeedbackTag = 3,
        kBackTag = 4,
        kCreditsCloseTag = 88,
    };

    CREATE_FUNC(SetScene);

    ~SetScene() override;

    bool init() override;
    void onButton(cocos2d::Ref* sender);
    // The sound switch; takes every touch that no button took.
    virtual bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event);

private:
    void addSpeaker(bool soundOn);
    void buildCredits();
    void showCredits(bool shown);

    cocos2d::Sprite* _background = nullptr;
    cocos2d::Sprite* _speaker = nullptr;
    cocos2d::Sprite* _creditsWindow = nullptr;
    cocos2d::MenuItemImage* _creditsClose = nullptr;
    cocos2d::MenuItemImage* _feedbackButton = nullptr;
};
