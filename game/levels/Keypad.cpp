/*
 * Builds a keypad question and judges its picks. The constructor sizes keys and keyTexts to the
 * spec's key count. addBox, addKey or addDigitPad then lay out the boxes and keys, and addMenu
 * puts the keys, undo and confirm into one menu. Every press then reaches press, which routes it
 * by tag. A key appends its text to pickedText and shows it in the next empty box, undo clears the
 * boxes and the text, and confirm compares pickedText with spec.answer once the spec's number of
 * boxes is filled.
 */
#include "levels/Keypad.h"

#include <cstdio>

USING_NS_CC;

namespace {

Label* blackText(const std::string& text) {
    Label* label = Label::createWithSystemFont(text, Base::kFont, 36, Size::ZERO, TextHAlignment::CENTER);
    label->setColor(Color3B::BLACK);
    return label;
}

void addCentred(Node* parent, Node* child, float raise = 0) {
    const Size size = parent->getContentSize();
    child->setPosition(size.width / 2, size.height / 2 + raise);
    parent->addChild(child);
}

}  // namespace

// keys start as null so addMenu can skip any key never added; keyTexts entries stay empty until
// addKey copies them from the spec.
Keypad::Keypad(const KeypadSpec& spec)
    : spec(spec), keys(spec.keyTexts.size(), nullptr), keyTexts(spec.keyTexts.size()) {}

void Keypad::addBox(Base* level, const char* file, const Vec2& position) {
    Sprite* box = Sprite::create(file);
    box->setPosition(position);
    level->addChild(box, 0);
    answerBoxes.push_back(box);
}

MenuItem* Keypad::addKey(int k, const char* normal, const char* pressed, const Vec2& position,
                         const ccMenuCallback& callback) {
    MenuItem* item = MenuItemImage::create(normal, pressed, callback);
    item->setPosition(position);
    // Tags start at 1 so press reads key k back as tag - 1; undoTag and confirmTag follow directly
    // after the last key.
    item->setTag(k + 1);
    keyTexts.at(k) = spec.keyTexts.at(k);
    addCentred(item, blackText(keyTexts[k]));
    keys.at(k) = item;
    return item;
}

MenuItem* Keypad::createImageButton(const char* text, const Vec2& position, int tag, const ccMenuCallback& callback) {
    MenuItem* item = MenuItemImage::create("button_small.png", "button_small1.png", callback);
    item->setPosition(position);
    item->setTag(tag);
    addCentred(item, blackText(text), 10);
    return item;
}

MenuItem* Keypad::createTextButton(const char* text, const Vec2& position, int tag, const ccMenuCallback& callback) {
    MenuItem* item = MenuItemLabel::create(blackText(text), callback);
    item->setPosition(position);
    item->setTag(tag);
    return item;
}

void Keypad::addDigitPad(Base* level, float titleY, const ccMenuCallback& callback) {
    const float w = Director::getInstance()->getVisibleSize().width;
    // With a visible width of 720, the two boxes sit at x 300 and 388, and key 7 (row 1, column 2)
    // lands at x 356, y titleY - 638.
    for (int c = 0; c < 2; ++c) addBox(level, "fang.png", Vec2(w / 2 - 60 + 88 * c, titleY - 450));
    for (int k = 0; k < keyCount(); ++k) {
        const int r = k / 5;
        const int c = k % 5;
        addKey(k, "fang.png", "fang.png", Vec2(w / 2 - 180 + 88 * c, titleY - 550 - 88 * r), callback);
    }
}

void Keypad::addMenu(Base* level, MenuItem* undo, MenuItem* confirm) {
    Vector<MenuItem*> items;
    for (MenuItem* item : keys) {
        // Keys that were never added are still null here and are left out of the menu.
        if (item) items.pushBack(item);
    }
    items.pushBack(undo);
    items.pushBack(confirm);
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(Vec2::ZERO);
    level->addChild(menu, 1);
}

void Keypad::press(Base* level, Ref* sender) {
    Node* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    log("chooes--->%d", tag);
    if (tag >= 1 && tag <= keyCount()) {
        pick(tag - 1);
    } else if (tag == undoTag()) {
        // Undo works only while unsolved, so a solved question keeps its shown answer.
        if (level->getSolved() == 0) undo();
    } else if (tag == confirmTag()) {
        confirm(level);
    } else if (tag == Base::kOkTag) {
        level->goToNextLevel();
    }
}

void Keypad::pick(int k) {
    // Once every box is filled, keys change nothing until undo.
    if (pickCount >= static_cast<int>(answerBoxes.size()) || pickCount >= spec.boxes) return;
    const std::string& text = keyTexts[k];
    if (spec.echoPicks) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
    pickedText += text;
    // The label becomes a child of the box at index pickCount, so the boxes fill in the order
    // addBox added them.
    addCentred(answerBoxes[pickCount], blackText(text));
    ++pickCount;
    if (spec.logCounts) log("counts--->%d", pickCount);
}

void Keypad::undo() {
    // Removing the boxes' children removes every text label that pick added.
    for (Sprite* box : answerBoxes) box->removeAllChildren();
    pickCount = 0;
    pickedText.clear();
}

void Keypad::confirm(Base* level) {
    // A confirm with fewer picks than spec.boxes is ignored and counts as neither wrong nor right.
    if (pickCount != spec.boxes) return;
    if (pickedText != spec.answer) {
        // The picks stay: the player undoes before composing again.
        if (level->getSolved() == 0) level->answerWrongly();
        return;
    }
    // A right answer while already solved, or while a hit is animating, changes nothing.
    if (level->getSolved() != 0 || level->isHitAnimating()) return;
    level->solve();
}
