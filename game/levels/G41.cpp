/*
 * Builds question 41 on a digit keypad: setupLevel draws a white page, the car picture 250 right
 * of and 220 below the title, and the keypad. The keys, the undo and confirm buttons and the tip
 * dialog's OK all call answerCallback, which passes each press to the keypad.
 */
#include "levels/G41.h"

USING_NS_CC;

namespace {

const KeypadSpec kSpec = {
    {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}, 2, "87", true, false,
};

}  // namespace

G41::G41() : keypad(kSpec) {}

bool G41::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G41::answerCallback, this);
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    // A plain white page: the picture needs no background.
    addChild(LayerColor::create(Color4B::WHITE), 0);
    addHeader();
    Label* title = addTitle("41.  问：车停在哪个位置？");
    const Vec2 t = title->getPosition();
    Sprite* car = Sprite::create("che.png");
    car->setPosition(t.x + 250, t.y - 220);
    addChild(car, 1);
    // Must run before createHint, which places its marker on this pad's key 3.
    keypad.addDigitPad(this, t.y, answer);
    createTipDialog("倒过来一看又是另一处风景啊。");
    tipOkItem->setCallback(answer);
    createHint("选择‘87’", keypad.key(3)->getPosition());
    MenuItem* undo = Keypad::createTextButton("撤销", Vec2(w / 2 + 150, h / 2 - 385), keypad.undoTag(), answer);
    MenuItem* confirm = Keypad::createTextButton("确定", Vec2(w / 2 - 150, h / 2 - 385), keypad.confirmTag(), answer);
    keypad.addMenu(this, undo, confirm);
    return true;
}

void G41::answerCallback(Ref* sender) { keypad.press(this, sender); }
