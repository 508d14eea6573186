#pragma once

#include <array>

#include "Base.h"

// What makes one choice question different from another.
struct ChoiceSpec {
    const char* title;
    std::array<const char*, 4> options;  // top to bottom, tags 1 to 4
    int correctTag;
    float optionFontSize;
    const char* explanation;
    const char* hint;  // "" for no text beside the hint marker
};

// The construction and the answer rule that every choice question shares.
// A choice level calls `build` (or the steps, when it builds in another
// order) from its setupLevel, and `answer` from its answer callback.
class ChoiceLevel {
public:
    using Options = std::array<cocos2d::MenuItem*, 4>;

    // Distance from the title down to the first option button, and between buttons.
    static constexpr float kOptionsBelowTitle = 220;
    static constexpr float kOptionStep = 100;

    // Everything after the layer's init, in the usual order: background and
    // header, title, explanation dialog, option buttons, hint, menu.
    static void build(Base* level, const ChoiceSpec& spec, const cocos2d::ccMenuCallback& answer, Options& options);

    // The steps of `build`.
    static void addDialog(Base* level, const ChoiceSpec& spec, const cocos2d::ccMenuCallback& answer);
    // The four buttons, the first at (w/2, firstY), each next one `step`
    // lower; `labelWidth`, when not 0, wraps the option texts at that width.
    static void addOptions(Base* level, const ChoiceSpec& spec, const cocos2d::ccMenuCallback& answer, float firstY,
                           Options& options, float step = kOptionStep, float labelWidth = 0);
    // The hidden hint on the correct button.
    static void addHint(Base* level, const ChoiceSpec& spec, const Options& options);
    static cocos2d::Menu* addMenu(Base* level, const Options& options);

    // OK (tag 88) opens the successor; the correct tag solves the level while
    // it is unsolved and no hit is shown; any other tag is a wrong answer
    // while unsolved. `dim`, when given, is shown instead of the level's own
    // dim layer.
    static void answer(Base* level, const ChoiceSpec& spec, cocos2d::Ref* sender, cocos2d::Node* dim = nullptr);
};
