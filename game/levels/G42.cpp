/*
 * Builds question 42 on a digit keypad: a black-tinted sum picture goes under the title. The
 * keypad, the undo and confirm buttons and the tip dialog's OK all send presses to answerCallback,
 * which hands each one to the keypad.
 */
#include "levels/G42.h"

USING_NS_CC;

namespace {

const KeypadSpec kSpec = {
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 2, "30", true, false,
};

}  // namespace

G42::G42() : keypad(kSpec) {}

bool G42::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G42::answerCallback, this);
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    // A plain white page: the picture needs no background.
    addChild(LayerColor::create(Color4B::WHITE), 0);
    addHeader();
    Label* title = addTitle("42.  问：以下相加是多少？");
    const Vec2 t = title->getPosition();
    Sprite* sum = Sprite::create("jisuan.png");
    sum->setPosition(w / 2, t.y - 190);
    sum->setColor(Color3B::BLACK);
    addChild(sum, 1);
    // Must run before createHint, which places its marker on this pad's key 3.
    keypad.addDigitPad(this, t.y, answer);
    createTipDialog("没有被换行坑了吧，哈哈哈");
    tipOkItem->setCallback(answer);
    createHint("选择’30‘", keypad.key(3)->getPosition());
    // Undo stands 150 right of centre and confirm 150 left, both 380 below the middle of the
    // screen.
    MenuItem* undo = Keypad::createTextButton("撤销", Vec2(w / 2 + 150, h / 2 - 380), keypad.undoTag(), answer);
    MenuItem* confirm = Keypad::createTextButton("确定", Vec2(w / 2 - 150, h / 2 - 380), keypad.confirmTag(), answer);
    keypad.addMenu(this, undo, confirm);
    return true;
}

void G42::answerCallback(Ref* sender) { keypad.press(this, sender); }
