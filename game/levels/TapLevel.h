#pragma once

#include <functional>

#include "Base.h"

// Pieces shared by the questions answered by tapping pictures, swiping or a
// tapping game rather than by an option button.
class TapLevel {
public:
    using Began = std::function<bool(cocos2d::Touch*, cocos2d::Event*)>;
    using Other = std::function<void(cocos2d::Touch*, cocos2d::Event*)>;

    // The level's one-by-one touch listener, at the level's scene-graph priority.
    static void listen(Base* level, bool swallow, const Began& began, const Other& moved = nullptr,
                       const Other& ended = nullptr);
    // Removes the listeners of the level layer itself: its menus keep working.
    static void stopListening(Base* level);

    // The node's unscaled content box centred on its position.
    static cocos2d::Rect boxOf(const cocos2d::Node* node);
    // Twice that box about the same centre.
    static cocos2d::Rect doubledBoxOf(const cocos2d::Node* node);

    // Moves a hint text placed near the left edge right just enough that its
    // first character is whole on screen; elsewhere it stays where it is.
    static void keepHintTextOnScreen(Base* level);

    // Three scalings of 0.2 s each, to the three scales given.
    static cocos2d::Sequence* pulse(float first, float second, float last);

    // Four option buttons with labels of `fontSize`, the first at (w/2,
    // firstY), each next `step` lower; tags 1 to 4.
    static void addOptions(Base* level, const std::array<const char*, 4>& texts, float fontSize, float firstY,
                           float step, const cocos2d::ccMenuCallback& answer,
                           std::array<cocos2d::MenuItem*, 4>& options);
};
