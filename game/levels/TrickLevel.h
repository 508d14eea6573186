#pragma once

#include <vector>

#include "levels/ChoiceLevel.h"

// The pieces shared by the questions whose four options are all wrong and
// whose answer is one more tappable thing hidden in plain sight (tag 5).
class TrickLevel {
public:
    static const int kTrickTag = 5;
    static const int kOptionsMenuTag = 887;
    // How long the trick item's pulse lasts before the explanation shows.
    static constexpr float kPulseSeconds = 0.6f;

    // The tappable text that answers the question: black, tag 5.
    static cocos2d::MenuItemLabel* createTrickLabel(const char* text, float fontSize, const cocos2d::Vec2& position,
                                                    const cocos2d::ccMenuCallback& answer);

    // The explanation dialog, its OK item calling `answer`.
    static void addDialog(Base* level, const char* explanation, const cocos2d::ccMenuCallback& answer);

    // Four option buttons with plain labels of size 36, the first at
    // (w/2, firstY), each next one 100 lower; tags 1 to 4.
    static void addOptions(Base* level, const std::array<const char*, 4>& texts, float firstY,
                           const cocos2d::ccMenuCallback& answer, ChoiceLevel::Options& options);

    // The menu of the options (and whatever else a level puts with them),
    // tag 887, and, when `trick` is given, a second menu holding the trick
    // item alone; both at (0, 0), z 1.
    static void addMenus(Base* level, const std::vector<cocos2d::MenuItem*>& items, cocos2d::MenuItem* trick);

    // OK (88) opens the successor; the trick item, while unsolved and no hit
    // is shown, freezes the options, pulses and asks for `onCorrectAnswer`
    // once, 0.6 s later; anything else is a wrong answer while unsolved.
    static void answer(Base* level, cocos2d::Ref* sender, cocos2d::SEL_SCHEDULE onCorrectAnswer);
};
