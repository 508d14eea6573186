#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cocos2d.h"

// What the paid screens of character creation share: the paper with its
// prompt, labelled option buttons, the coin display, and the rules of a
// choice. A free option hands over to the next screen at once; a priced one
// is paid from the coin balance and added to the score of the character's sex,
// or, with too few coins, opens the coin-shortage dialog that offers the offer
// wall instead. Each screen empties itself and adds the next one as its only
// child, so the whole chain lives inside the sign-up layer.
class ChoiceScreen : public cocos2d::Layer {
public:
    static const char* const kFont;
    static const int kPaidZOrder = 5;

    // A label in the creation screens' font: centred, aligned to the top, black
    // unless recoloured.
    static cocos2d::Label* blackLabel(const std::string& text, float fontSize);
    // The coin balance at the foot of a screen; drawn once, never refreshed.
    static void addCoinDisplay(cocos2d::Node* parent);
    // Adds `price` to "boyScore" or "girlScore" by the stored "sex"; any other
    // stored value raises no score.
    static void raiseScore(int price);

    // Callback of every option button.
    virtual void onChoice(cocos2d::Ref* sender);
    void onBalanceClose(cocos2d::Ref* sender);
    void onGetCoins(cocos2d::Ref* sender);

protected:
    struct Option {
        int tag;
        int price;     // 0: free
        int freeZ;     // z order of the next screen after a free choice
        int sex = -1;  // the "sex" this option stands for, written before the
                       // next screen is built; choosing the sex raises no score
    };

    bool init() override;

    // Pays for a priced option, or opens the coin-shortage dialog when
    // `balance` is below its price.
    void payOrShowBalance(int balance, const Option& option);

    // The option table and the screen that follows every option of it.
    void setOptions(std::vector<Option> options, std::function<cocos2d::Node*()> next);

    cocos2d::Sprite* addPaper();
    cocos2d::Label* addPrompt(const std::string& text, const cocos2d::Vec2& position);
    // An orange option button carrying `text` (size 37) as a child; with
    // `spriteItem` built from two sprites instead of two picture files.
    // `label`, when given, receives the button's label.
    cocos2d::MenuItem* makeOptionButton(int tag, const std::string& text, const cocos2d::Vec2& position,
                                        bool spriteItem = false, cocos2d::Label** label = nullptr);
    // Any item as an option button: tag, position and `onChoice` as callback.
    cocos2d::MenuItem* asOption(cocos2d::MenuItem* item, int tag, const cocos2d::Vec2& position);
    // A black label on a button, placed in the button's own coordinates.
    static cocos2d::Label* addButtonLabel(cocos2d::Node* button, const std::string& text, float fontSize,
                                          const cocos2d::Vec2& position, int zOrder = 0);
    // Option buttons in a column under the prompt at `prompt`, 115 apart,
    // tagged from 1 down.
    cocos2d::Vector<cocos2d::MenuItem*> makeOptionColumn(const std::vector<std::string>& labels,
                                                         const cocos2d::Vec2& prompt, bool spriteItems);
    cocos2d::Menu* addOptionMenu(const cocos2d::Vector<cocos2d::MenuItem*>& items, int zOrder);

    // Takes the price and moves on. The usual payment hands over at z 5 and
    // raises the score; the result screen's reroll pays differently.
    virtual void pay(const Option& option);
    // Writes the option's "sex", if it stands for one.
    static void writeSex(const Option& option);
    void handOver(int zOrder);
    void showBalanceDialog(int balance);

    cocos2d::Size visibleSize;
    cocos2d::Vec2 visibleOrigin;
    cocos2d::Sprite* balanceFrame = nullptr;
    int blocked = 0;

private:
    std::vector<Option> _options;
    std::function<cocos2d::Node*()> _next;
};
