/*
 * Builds and judges the four-option choice questions on a Base level. build runs the steps in a
 * fixed order. addOptions fills the caller's Options array, and addHint and addMenu then read that
 * array. answer sends a tapped item's tag to the next level, to solving, or to a wrong answer.
 */
#include "levels/ChoiceLevel.h"

USING_NS_CC;

void ChoiceLevel::build(Base* level, const ChoiceSpec& spec, const ccMenuCallback& answer, Options& options) {
    level->addBackground();
    Label* title = level->addTitle(spec.title);
    addDialog(level, spec, answer);
    // Options start kOptionsBelowTitle below the title: with the title at y 900, the buttons sit
    // at 680, 580, 480 and 380.
    addOptions(level, spec, answer, title->getPositionY() - kOptionsBelowTitle, options);
    // Must follow addOptions, since it reads options[correctTag - 1]; correctTag has to be 1 to 4
    // here.
    addHint(level, spec, options);
    addMenu(level, options);
}

void ChoiceLevel::addDialog(Base* level, const ChoiceSpec& spec, const ccMenuCallback& answer) {
    level->createTipDialog(spec.explanation);
    // The dialog's OK goes to the same callback as the options; answer tells it apart by its tag,
    // kOkTag.
    level->getTipOkItem()->setCallback(answer);
}

void ChoiceLevel::addOptions(Base* level, const ChoiceSpec& spec, const ccMenuCallback& answer, float firstY,
                             Options& options, float step, float labelWidth) {
    const float w = level->getVisibleSize().width;
    for (int i = 0; i < 4; ++i) {
        MenuItem* item = MenuItemImage::create("anniu_small_01.png", "anniu_small_02.png", answer);
        item->setPosition(w / 2, firstY - step * i);
        // Tags 1 to 4 are what answer compares with spec.correctTag.
        item->setTag(i + 1);
        // A labelWidth of 0 gives Size(0, 0), so the text is not wrapped.
        Label* label = Label::createWithSystemFont(spec.options[i], Base::kFont, spec.optionFontSize,
                                                   Size(labelWidth, 0), TextHAlignment::CENTER);
        label->setColor(Color3B::BLACK);
        const Size size = item->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        item->addChild(label);
        options[i] = item;
    }
}

void ChoiceLevel::addHint(Base* level, const ChoiceSpec& spec, const Options& options) {
    level->createHint(spec.hint, options[spec.correctTag - 1]->getPosition());
}

Menu* ChoiceLevel::addMenu(Base* level, const Options& options) {
    // The trailing nullptr ends Menu::create's variadic list of items.
    Menu* menu = Menu::create(options[0], options[1], options[2], options[3], nullptr);
    menu->setPosition(Vec2::ZERO);
    level->addChild(menu, 1);
    return menu;
}

void ChoiceLevel::answer(Base* level, const ChoiceSpec& spec, Ref* sender, Node* dim) {
    Node* item = dynamic_cast<Node*>(sender);
    // A sender that is not a node is ignored.
    if (!item) return;
    const int tag = item->getTag();
    if (tag == Base::kOkTag) {
        level->goToNextLevel();
    } else if (tag == spec.correctTag) {
        // A correct tap while a hit animation shows does nothing, and it is not counted as wrong.
        if (level->getSolved() == 0 && !level->isHitAnimating()) level->solve(0, dim);
    } else if (level->getSolved() == 0) {
        level->answerWrongly();
    }
}
