#pragma once

#include "Base.h"

// The shell game of question 18, played in three stages of rising speed. Each
// stage class holds one CupShuffle, which builds the cups, runs the shuffle and
// judges the tap; the stage class passes its touches and frames on to it.
class CupShuffle {
public:
    // What tells one stage from another.
    struct Stage {
        float interval;      // between two swaps
        float firstDelay;    // before the first swap
        float moveTime;      // of one swap
        float hintDelay;     // after the 13th swap begins, when the last one has ended
        int firstPartner;    // swapped with cup 0 in the first step when the draw gives 0
        bool followsWholeTouch;   // the listener takes moves and ends too (which do nothing)
        const char* explanation;  // null: no dialog, a won stage opens the next one
    };

    static const int kSteps = 13;

    // Builds the stage on `level` (after the layer's init) and starts it;
    // `answer` serves the OK of the last stage's explanation dialog.
    void build(Base* level, const Stage& stage, const cocos2d::ccMenuCallback& answer = nullptr);

    // The tap: only the first one on a cup after the 13th swap has begun counts.
    bool onTouchBegan(cocos2d::Touch* touch);
    // Acts on the tap's outcome 40 frames after it.
    void update();

    int getStepCounter() const { return stepCounter; }

private:
    void lowerCoinCup(float dt);
    void shuffleStep(float dt);
    void showCupHint(float dt);
    void onOutcome();

    Base* level = nullptr;
    const Stage* stage = nullptr;
    // Tag = index; cup 0 hides the coin wherever it moves.
    cocos2d::Vector<cocos2d::Sprite*> cups;
    cocos2d::Vec2 savedPosition;
    int stepCounter = 1;
    cocos2d::Sprite* coin = nullptr;
    int tapCounter = 0;
    bool won = false;
    // Starts out of reach of 40 so that no outcome is acted on before a tap.
    int frameCounter = 50;
};
