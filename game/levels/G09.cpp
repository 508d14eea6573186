/*
 * Builds a fill-in-the-boxes question on a Keypad configured by kSpec: fourteen answer boxes, one
 * key per character, and undo and confirm buttons. Every button, the tip dialog's OK included,
 * shares one callback that hands the tap to Keypad::press.
 */
#include "levels/G09.h"

USING_NS_CC;

namespace {

const KeypadSpec kSpec = {
    {"重", "树", "处", "红", "花", "绿"}, 14, "处处红花红处处重重绿树绿重重", false, true,
};

}  // namespace

G09::G09() : keypad(kSpec) {}

bool G09::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G09::answerCallback, this);
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    Label* title = addTitle(
        "47.  要求用一下文字组成一句会问倒顺的诗句(就是前后倒过来念都一样.请认真答题,只有一次机会,"
        "填了第一个字就没后悔药吃了)");
    const Vec2 t = title->getPosition();
    // Two rows of seven: the first row fills first, left to right.
    for (int r = 0; r < 2; ++r) {
        // Box c of row r sits at (t.x + 80c, t.y - 310 - 70r); the last box, c 6 and r 1, lands at
        // (t.x + 480, t.y - 380).
        for (int c = 0; c < 7; ++c) keypad.addBox(this, "jian2.png", Vec2(t.x + 80 * c, t.y - 310 - 70 * r));
    }
    createTipDialog("能过这题，想必你是精通文学嘛。");
    tipOkItem->setCallback(answer);
    for (int k = 0; k < keypad.keyCount(); ++k) {
        keypad.addKey(k, "jian1.png", "shiju2.png", Vec2(t.x + 95 * k, t.y - 480), answer);
    }
    createHint("处处红花红处处,重重绿树绿重重", keypad.key(2)->getPosition());
    // Undo goes right of centre and confirm left; their tags come from the keypad, so press can
    // tell them from the keys.
    MenuItem* undo = Keypad::createImageButton("撤销", Vec2(w / 2 + 150, h / 2 - 200), keypad.undoTag(), answer);
    MenuItem* confirm = Keypad::createImageButton("确定", Vec2(w / 2 - 150, h / 2 - 200), keypad.confirmTag(), answer);
    keypad.addMenu(this, undo, confirm);
    return true;
}

void G09::answerCallback(Ref* sender) { keypad.press(this, sender); }
