/*
 * Builds the parts of the trick questions: a tagged trick label, the explanation dialog, the four
 * options with their menus, and the one answer handler they all call. addMenus must tag the
 * options menu so that answer can find it and disable it when the trick item is tapped.
 */
#include "levels/TrickLevel.h"

USING_NS_CC;

MenuItemLabel* TrickLevel::createTrickLabel(const char* text, float fontSize, const Vec2& position,
                                            const ccMenuCallback& answer) {
    Label* label = Label::createWithSystemFont(text, Base::kFont, fontSize, Size::ZERO, TextHAlignment::CENTER);
    label->setColor(Color3B::BLACK);
    MenuItemLabel* item = MenuItemLabel::create(label, answer);
    item->setPosition(position);
    // kTrickTag (5) lies past the option tags 1 to 4, so answer can tell the trick item apart.
    item->setTag(kTrickTag);
    return item;
}

void TrickLevel::addDialog(Base* level, const char* explanation, const ccMenuCallback& answer) {
    level->createTipDialog(explanation);
    // Rewiring OK to answer sends its press into answer, where the OK tag opens the next level.
    level->getTipOkItem()->setCallback(answer);
}

void TrickLevel::addOptions(Base* level, const std::array<const char*, 4>& texts, float firstY,
                            const ccMenuCallback& answer, ChoiceLevel::Options& options) {
    ChoiceSpec spec{};
    spec.options = texts;
    spec.optionFontSize = 36;
    ChoiceLevel::addOptions(level, spec, answer, firstY, options);
}

void TrickLevel::addMenus(Base* level, const std::vector<MenuItem*>& items, MenuItem* trick) {
    Vector<MenuItem*> held;
    for (MenuItem* item : items) held.pushBack(item);
    Menu* options = Menu::createWithArray(held);
    options->setPosition(Vec2::ZERO);
    level->addChild(options, 1, kOptionsMenuTag);
    // The trick item gets a menu of its own, so disabling the options menu leaves it tappable.
    if (trick) {
        Menu* alone = Menu::create(trick, nullptr);
        alone->setPosition(Vec2::ZERO);
        level->addChild(alone, 1);
    }
}

void TrickLevel::answer(Base* level, Ref* sender, SEL_SCHEDULE onCorrectAnswer) {
    Node* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag == Base::kOkTag) {
        level->goToNextLevel();
    } else if (tag == kTrickTag) {
        if (level->getSolved() != 0 || level->isHitAnimating()) return;
        // Disabling the tagged options menu stops option taps from counting as wrong answers while
        // the pulse plays.
        if (Menu* options = dynamic_cast<Menu*>(level->getChildByTag(kOptionsMenuTag))) options->setEnabled(false);
        // With kPulseSeconds at 0.6, each of the three scalings lasts 0.2 s: down to 0.6, up to
        // 1.8, then back to 1.0.
        const float step = kPulseSeconds / 3;
        item->runAction(Sequence::create(ScaleTo::create(step, 0.6f), ScaleTo::create(step, 1.8f),
                                         ScaleTo::create(step, 1.0f), nullptr));
        // A second tap during the pulse pulses again; the pending routine keeps its time.
        level->scheduleOnce(onCorrectAnswer, kPulseSeconds);
    } else if (level->getSolved() == 0) {
        level->answerWrongly();
    }
}
