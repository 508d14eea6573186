#pragma once

#include <string>

#include "cocos2d.h"

// Shown when a wrong answer takes the last point. Offers one revival (outside
// review mode): a successful help share rebuilds the lost level with full
// integrity. Otherwise the run restarts at the first question or goes home.
class GameOver : public cocos2d::Layer {
public:
    enum ButtonTag { kRestartTag = 1, kHomeTag = 2, kCloseTag = 3, kReviveTag = 4 };

    static GameOver* create(int levelId);
    static cocos2d::Scene* createScene(int levelId);
    // The game-over layer on screen, or null.
    static GameOver* getCurrent();

    ~GameOver() override;
    void onEnter() override;
    void onExit() override;

    virtual bool initWithLevel(int levelId);

    void showReviveDialog(float dt);
    void onButton(cocos2d::Ref* sender);
    // Rebuilds the lost level (the reward of a successful help share).
    void restartLevel();

    static cocos2d::Label* createWrappedLabel(const std::string& text, const std::string& font, float fontSize,
                                              float spacing, float lineGap, float lineWidth);

    int getLevelId() const { return _levelId; }
    bool isReviveDialogOpen() const { return _reviveDialogOpen; }

private:
    void closeReviveDialog();
    void enableButtons();

    int _levelId = 0;
    bool _reviveDialogOpen = false;
    cocos2d::MenuItem* _restartItem = nullptr;
    cocos2d::MenuItem* _homeItem = nullptr;
    cocos2d::Sprite* _figure = nullptr;
    cocos2d::Sprite* _dialogFrame = nullptr;
    cocos2d::Label* _dialogTitle = nullptr;
    cocos2d::Label* _dialogText = nullptr;
    cocos2d::Menu* _dialogMenu = nullptr;
    cocos2d::LayerColor* _dimLayer = nullptr;
};
