#pragma once

#include "screens/ChoiceScreen.h"

// The end of the paid screens: the figure the character gets, one of two per
// sex, chosen by the score of that sex. The player may reroll the whole
// creation for 10 coins, go on to the introduction, or rate the game.
class Result : public ChoiceScreen {
public:
    static const int kRerollPrice = 10;

    CREATE_FUNC(Result);
    // On a scene of its own, outside the creation chain (to jump straight to it).
    static cocos2d::Scene* createScene();
    ~Result() override;
    bool init() override;

    void onRate(cocos2d::Ref* sender);

    // The figure ("sex" 0 to 3) for a stored "sex" and the scores.
    static int chooseFigure(int storedSex, int boyScore, int girlScore);

protected:
    // The reroll: the coins go, the scores stay, and creation starts again.
    void pay(const Option& option) override;

private:
    cocos2d::Sprite* figureFrame = nullptr;
    cocos2d::Sprite* figure = nullptr;
};
