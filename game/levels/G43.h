#pragma once

#include "levels/TapLevel.h"

// Question 43: looks like a tile game; the score's own caption is the button
// that earns the ten points.
class G43 : public Base {
    ZQ_LEVEL(G43)

    bool setupLevel() override;
    void answerCallback(cocos2d::Ref* sender);
    void onScoreTouched(cocos2d::Ref* sender);
    void spawnTile(float dt);
    void moveTiles(float dt);
    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;

    static const int kWhiteTileTag = 2000;
    static const int kBlackTileTag = 1000;
    static const int kScoreLabelTag = 222;
    static const int kTargetScore = 10;

private:
    void showScore();
    void removeTile(cocos2d::Sprite* tile);

    // Tiles on screen, oldest first.
    cocos2d::Vector<cocos2d::Sprite*> tiles;
    int score = 0;
};
