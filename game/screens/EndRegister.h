#pragma once

#include "cocos2d.h"

// The end of character creation: a short exam-room dialogue between the
// invigilating teacher and the new character, read a line per tap on the
// speech bubble. The script depends on the figure and, for the first boy
// figure, on how much was paid for him. The tap after the last line starts
// the first question.
class EndRegister : public cocos2d::Layer {
public:
    static const int kBubbleTag = 111;

    CREATE_FUNC(EndRegister);
    // On a scene of its own, outside the creation chain (to jump straight to it).
    static cocos2d::Scene* createScene();
    ~EndRegister() override;
    bool init() override;

    bool onTouchBegan(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchMoved(cocos2d::Touch* touch, cocos2d::Event* event) override;
    void onTouchEnded(cocos2d::Touch* touch, cocos2d::Event* event) override;

    // Which of the five scripts a figure ("sex") and "boyScore" lead to.
    static int chooseScript(int sex, int boyScore);
    int getScript() const { return _script; }
    int getLineCount() const { return _lineCount; }

private:
    // The comic cut-out of the character, assembled at certain lines.
    void buildCutOut(int line);
    void removeCutOut();

    int _lineIndex = 1;
    int _touchOutside = 0;
    int _lineCount = 0;
    int _script = 0;
    cocos2d::Label* _textLabel = nullptr;
    cocos2d::Sprite* _teacherHead = nullptr;
    cocos2d::Sprite* _studentHead = nullptr;
    cocos2d::Sprite* _gagPanel = nullptr;
    cocos2d::Sprite* _gagHead = nullptr;
    cocos2d::Sprite* _gagBody = nullptr;
    cocos2d::Sprite* _rightHand = nullptr;
    cocos2d::Sprite* _shortRightHand = nullptr;
    cocos2d::Sprite* _rightFoot = nullptr;
    cocos2d::Sprite* _leftFoot = nullptr;
    cocos2d::Sprite* _figure = nullptr;
};
