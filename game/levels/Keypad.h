#pragma once

#include <string>
#include <vector>

#include "Base.h"

// What one keypad question asks for.
struct KeypadSpec {
    std::vector<const char*> keyTexts;  // key k has tag k + 1
    int boxes;                          // texts to pick before confirming
    const char* answer;                 // the picked texts joined, in order
    bool echoPicks;                     // write every pick to standard output
    bool logCounts;                     // log the number of picks after each
};

// The keypad of the questions answered by picking texts: keys 1 to N fill
// the answer boxes in order, undo (N + 1) empties them, confirm (N + 2)
// judges them once all are filled. A level keeps one and hands every press
// of its menu to `press`.
class Keypad {
public:
    explicit Keypad(const KeypadSpec& spec);

    int undoTag() const { return keyCount() + 1; }
    int confirmTag() const { return keyCount() + 2; }
    int keyCount() const { return static_cast<int>(spec.keyTexts.size()); }

    // An empty answer box, added at z 0; boxes fill in the order they are added.
    void addBox(Base* level, const char* file, const cocos2d::Vec2& position);
    // Key k (from 0): an image button carrying its text.
    cocos2d::MenuItem* addKey(int k, const char* normal, const char* pressed, const cocos2d::Vec2& position,
                              const cocos2d::ccMenuCallback& callback);
    cocos2d::MenuItem* key(int k) const { return keys.at(k); }
    // The digit pad of the two-digit questions: two "fang.png" boxes 450
    // below the title and the keys in rows of five under them.
    void addDigitPad(Base* level, float titleY, const cocos2d::ccMenuCallback& callback);

    // Undo and confirm as image buttons ("button_small.png") or as plain text.
    static cocos2d::MenuItem* createImageButton(const char* text, const cocos2d::Vec2& position, int tag,
                                                const cocos2d::ccMenuCallback& callback);
    static cocos2d::MenuItem* createTextButton(const char* text, const cocos2d::Vec2& position, int tag,
                                               const cocos2d::ccMenuCallback& callback);

    // One menu of the keys in tag order, then undo, then confirm; (0, 0), z 1.
    void addMenu(Base* level, cocos2d::MenuItem* undo, cocos2d::MenuItem* confirm);

    // A press of any item of the level: a key, undo, confirm or the
    // explanation's OK.
    void press(Base* level, cocos2d::Ref* sender);

    int getPickCount() const { return pickCount; }
    const std::string& getPickedText() const { return pickedText; }

private:
    void pick(int k);
    void undo();
    void confirm(Base* level);

    KeypadSpec spec;
    std::vector<cocos2d::MenuItem*> keys;
    std::vector<cocos2d::Sprite*> answerBoxes;
    int pickCount = 0;
    std::vector<std::string> keyTexts;
    std::string pickedText;
};
