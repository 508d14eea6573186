#pragma once

#include "cocos2d.h"

// The exam-taker sign-up sheet that opens character creation: up to three
// rolls of a die draw a name, an undo button runs away from the finger, and
// the exam button goes on to the sex choice once a name is drawn. The layer
// then stays as the container of every later creation screen.
class Register : public cocos2d::Layer {
public:
    static const int kExamTag = 12;
    static const int kUndoTag = 13;
    static const int kNameTag = 33;
    static const int kChancesTag = 44;

    CREATE_FUNC(Register);
    ~Register() override;
    bool init() override;

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // The node a touch-down at `location` acts on, or null.
    cocos2d::Node* hitTest(const cocos2d::Vec2& location);
    void onUndoTouched();
    void fleeUndo(float fx, float fy);
    void onDiceStopped(float dt);
    void shakeNameLabel();

private:
    void addExamButton(const char* picture);

    cocos2d::Size _visibleSize;
    cocos2d::Sprite* _die = nullptr;
    int _fleeCount = 0;
    int _chancesLeft = 3;
    int _rollsDone = 0;
    bool _rolling = false;
    bool _nameDrawn = false;
    cocos2d::Node* _touchedNode = nullptr;
    cocos2d::Action* _dieAnimation = nullptr;
    bool _examReady = true;
};
