#pragma once

#include <array>
#include <new>
#include <string>
#include <vector>

#include "cocos2d.h"

// The layer every question level derives from. It brings the furniture all
// questions share (background, the bar with the integrity portrait and the
// points left, the hint and share buttons, the footer), the title text laid out
// character by character, the hidden hint that a help share reveals, the
// hidden explanation dialog, gated sound, wrong answers and the bomb countdown.
class Base : public cocos2d::Layer {
public:
    // Tags shared by every level.
    static const int kOkTag = 88;
    static const int kTimesSignTag = 994;
    static const int kBombLabelTag = 995;
    static const int kPointsTag = 997;
    static const int kHintButtonTag = 401;
    static const int kShareButtonTag = 601;

    // Share ids: a help request (rewarded with the hint or a revival) and a
    // plain share.
    static const int kHelpShareId = 30031;
    static const int kPlainShareId = 30061;

    static const char* const kFont;

    Base();
    ~Base() override;

    // The level whose scene is running, or null.
    static Base* getCurrent();

    void onEnter() override;
    void onExit() override;

    // Builds the whole level; each level class overrides it and first runs the
    // layer's own init. False leaves the level unbuilt and its create null.
    virtual bool setupLevel();

    // --- furniture ---
    void addBackground();
    void addHeader();
    void shareForHelp(cocos2d::Ref* sender);
    void shareToFriends(cocos2d::Ref* sender);
    void pulseHintButton(float dt);
    void createHint(const std::string& text, const cocos2d::Vec2& position);
    // Shows the hint for the rest of the level; harmless on a level without one.
    void revealHint();
    void createTipDialog(const std::string& text);
    void playEffect(const char* file);
    void playBackgroundMusic(const char* file);

    // Lays `text` out one label per character, wrapping at `lineWidth`; every
    // further character hangs on the one before it, every line's first
    // character on the line above's first. Returns the first character's label,
    // centred on its anchor, for the caller to place and colour.
    static cocos2d::Label* createWrappedLabel(const std::string& text, const std::string& font, float fontSize,
                                              float spacing, float lineGap, float lineWidth);

    // --- integrity and countdown ---
    void onWrongAnswer(int levelId);
    void onHitDone();
    void startBomb();
    void onBombTick(float dt);
    // Stops every callback scheduled on the level, the hint pulse included.
    void stopBomb();

    // --- the level frame ---
    // The title as every question shows it: black, z order 1, its first
    // character at (w/2 - 250, h - 180) unless `position` is given.
    cocos2d::Label* addTitle(const std::string& text, float fontSize = 36);
    cocos2d::Label* addTitle(const std::string& text, float fontSize, const cocos2d::Vec2& position);

    // Ways a level's solving differs from the usual one.
    enum SolveFlags {
        kKeepHintButton = 1,  // the hint button stays usable
        kKeepUnsolved = 2,    // `solved` is not raised
    };
    // Shows the explanation dialog (with `dim` in place of the level's own
    // dim layer when given), disables the hint button, raises `solved` and
    // plays the correct-answer sound.
    void solve(int flags = 0, cocos2d::Node* dim = nullptr);
    // The explanation dialog's OK: opens the successor of the play order.
    void goToNextLevel();
    // Shorthand for a wrong answer of this level.
    void answerWrongly() { onWrongAnswer(getLevelId()); }

    // The level's class name and its id (the class number; 0 for a level
    // that reports no wrong answer).
    const std::string& getLevelName() const { return _levelName; }
    int getLevelId() const;
    int getSolved() const { return solved; }
    bool isHitAnimating() const { return hitAnimating; }
    const cocos2d::Size& getVisibleSize() const { return visibleSize; }
    const cocos2d::Vec2& getVisibleOrigin() const { return visibleOrigin; }
    cocos2d::MenuItem* getHintButton() const { return hintButton; }
    cocos2d::MenuItem* getTipOkItem() const { return tipOkItem; }
    cocos2d::Sprite* getTipFrame() const { return tipFrame; }
    cocos2d::Sprite* getHintMarker() const { return hintMarker; }
    cocos2d::Node* getHintLabel() const { return hintLabel; }
    // For a level that builds its explanation dialog itself.
    void setTipDialog(cocos2d::Sprite* frame, cocos2d::MenuItem* okItem);

    // Shares a help request with one line of "share_help"; false when there
    // is no line to share. The game-over screen's revival asks the same way.
    static bool shareHelpRequest();
    // The plain share of the share button, the main menu and the win screen.
    static void sharePlainText();

    // --- pure layout, kept apart so it can be checked without a screen ---
    // The text's characters, cut by their UTF-8 lead byte; a stray
    // continuation byte or a character cut short by the end of the text is
    // a piece of its own, never merged into a neighbour.
    static std::vector<std::string> splitCharacters(const std::string& text);
    struct Placement {
        int parent;  // index of the character this one hangs on
        cocos2d::Vec2 position;
    };
    // Where each character after the first goes; element 0 is unused. Lines
    // stand one line box plus `lineGap` apart, the box being a line head's
    // height but at least `minLineHeight`. With the characters given, a line
    // breaks as a Chinese reader expects: closing punctuation stays at the
    // end of the line before (past the width), with the blanks before it
    // hanging at no width, unless an opening bracket holds only those blanks:
    // then the bracket starts the next line; a Latin word that would be cut
    // moves whole to the next line (unless it fills a line alone).
    static std::vector<Placement> planWrappedLayout(const std::vector<cocos2d::Size>& sizes, float spacing,
                                                    float lineGap, float lineWidth, float minLineHeight = 0,
                                                    const std::vector<std::string>& characters = {});
    // Punctuation that closes what it follows ("，", "。", "）", "?", ...).
    static bool isClosingPunctuation(const std::string& character);
    // Punctuation that opens what follows ("（", "『", "“", "(", ...).
    static bool isOpeningPunctuation(const std::string& character);
    // A letter or digit of a Latin word ("dòng", "upside_down").
    static bool isWordCharacter(const std::string& character);
    // The game's layouts were set for a font whose line box is 69 at size 36
    // (the fourth line of a title stands 147 below the first: 3 x (69 - 20));
    // wrapped text keeps that box whatever font draws it, so lines never run
    // into each other. A space counts half a character: with the wider
    // glyphs of the fonts we draw with, that puts the blanks of the trick
    // titles where the words laid over them stand.
    static constexpr float kWrappedLineBox = 69.0f / 36.0f;
    static constexpr float kWrappedSpace = 0.5f;

    // The portrait of `figure` (the stored "sex") at `points`, or "" when
    // there is none.
    const std::string& portraitFile(int figure, int points) const;

    // Wraps a freshly created level in a scene; null when the level failed.
    static cocos2d::Scene* sceneWith(Base* level);

protected:
    void addPortrait(float x, int points);

    std::array<std::array<std::string, 5>, 4> portraitFiles;
    cocos2d::Sprite* portrait = nullptr;
    cocos2d::Sprite* hintMarker = nullptr;
    cocos2d::Node* hintLabel = nullptr;
    cocos2d::MenuItem* hintButton = nullptr;
    cocos2d::MenuItem* shareButton = nullptr;
    bool hitAnimating = false;
    cocos2d::Sprite* hitPicture = nullptr;
    cocos2d::Sprite* tipFrame = nullptr;
    cocos2d::MenuItem* tipOkItem = nullptr;
    cocos2d::LayerColor* dimLayer = nullptr;
    int bombSeconds = 0;
    cocos2d::Size visibleSize;
    cocos2d::Vec2 visibleOrigin;

    // 0 while unsolved; raised by one when the correct answer is accepted.
    int solved = 0;
    // Set once the last point is gone and the game-over screen asked for:
    // nothing more is charged on this level.
    bool gameOverRequested = false;
    // The class name; set by the level's create, before setupLevel.
    std::string _levelName;
};

// The pieces of a level class that never differ: `create` and `createScene`.
// Put it first in the class body: ZQ_LEVEL(G10)
#define ZQ_LEVEL(T)                                  \
public:                                              \
    static T* create()                               \
    {                                                \
        T* level = new (std::nothrow) T();           \
        if (!level) return nullptr;                  \
        level->_levelName = #T;                      \
        if (!level->setupLevel()) {                  \
            cocos2d::log("%s: could not be built", #T); \
            delete level;                            \
            return nullptr;                          \
        }                                            \
        level->autorelease();                        \
        return level;                                \
    }                                                \
    static cocos2d::Scene* createScene() { return Base::sceneWith(T::create()); }
