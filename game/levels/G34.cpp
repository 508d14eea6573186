/*
 * Question 34 as a keypad riddle: kSpec lists the ten key characters, and the Keypad member
 * handles every press routed through answerCallback. setupLevel lays out two answer boxes, two
 * rows of five keys, the dialog, the hint and the undo and confirm buttons, all sharing one
 * callback.
 */
#include "levels/G34.h"

USING_NS_CC;

namespace {

const KeypadSpec kSpec = {
    {"重", "既", "华", "聪", "生", "亮", "瑜", "处", "死", "何"}, 2, "既何", false, false,
};

}  // namespace

G34::G34() : keypad(kSpec) {}

bool G34::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G34::answerCallback, this);
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    Label* title = addTitle("34.  云舟和青禾的母亲是谁?猜一句话");
    const float ty = title->getPositionY();
    for (int c = 0; c < 2; ++c) keypad.addBox(this, "jian2.png", Vec2(w / 2 - 120 + 200 * c, ty - 290));
    for (int k = 0; k < keypad.keyCount(); ++k) {
        // Key k goes to row k / 5 and column k % 5: key 7 lands in row 1, column 2, at x w/2 - 10
        // and 550 below the title.
        const int r = k / 5;
        const int c = k % 5;
        keypad.addKey(k, "jian1.png", "shiju2.png", Vec2(w / 2 - 230 + 110 * c, ty - 450 - 100 * r), answer);
    }
    createTipDialog("“既”生瑜，“何”生亮");
    tipOkItem->setCallback(answer);
    // The marker points at a key that is no part of the answer; the text says which are.
    createHint("选择‘既’跟‘何’", keypad.key(3)->getPosition());
    hintLabel->setPosition(hintMarker->getPosition() + Vec2(-150, 100));
    MenuItem* undo = Keypad::createImageButton("撤销", Vec2(w / 2 + 150, h / 2 - 250), keypad.undoTag(), answer);
    MenuItem* confirm = Keypad::createImageButton("确定", Vec2(w / 2 - 150, h / 2 - 250), keypad.confirmTag(), answer);
    keypad.addMenu(this, undo, confirm);
    return true;
}

void G34::answerCallback(Ref* sender) { keypad.press(this, sender); }
