/*
 * Question 28: the player drags a "4" label sideways into a slot before the title's "5", and only
 * then does the option "5", tag 2, count as right. onTouchBegan grabs the digit when the touch
 * lands in its doubled box, onTouchMoved slides it along x and snaps it into the slot once its
 * fixed 56-by-56 box meets the slot, and onTouchEnded lets go.
 */
#include "levels/G28.h"

USING_NS_CC;

namespace {

const ChoiceSpec kSpec = {
    "28.    5      /  9 =?",
    {"?", "5", "9", "54"},
    2,  // once the "4" stands in its slot
    33,
    "苦学一天，你终于可惜出山了，从此以后节操再也挡不住你了。",
    "移动4到5的左边，再按选择栏5",
};

const float kTitleSize = 56;
const int kDigitTag = 111;
// The digit's area, whatever the size of its label.
const float kDigitSide = 56;

}  // namespace

bool G28::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const ccMenuCallback answer = CC_CALLBACK_1(G28::answerCallback, this);

    addBackground();
    const Vec2 t = addTitle(kSpec.title, kTitleSize)->getPosition();

    Label* digit = Label::createWithSystemFont("4", kFont, kTitleSize, Size::ZERO, TextHAlignment::CENTER);
    digit->setColor(Color3B::BLACK);
    digit->setPosition(w / 2 - 125, t.y);
    addChild(digit, 1, kDigitTag);

    ChoiceLevel::addDialog(this, kSpec, answer);
    createHint(kSpec.hint, digit->getPosition());
    ChoiceLevel::addOptions(this, kSpec, answer, t.y - ChoiceLevel::kOptionsBelowTitle, options);
    ChoiceLevel::addMenu(this, options);

    DragSupport::addListener(this, true);
    return true;
}

void G28::answerCallback(Ref* sender) {
    const int tag = DragSupport::tagOf(sender);
    if (tag == kOkTag) {
        goToNextLevel();
    } else if (tag == kSpec.correctTag && fourPlaced) {
        // A hit picture still showing leaves the level open; tapping "5" again once it has gone
        // solves it.
        if (solved == 0 && !hitAnimating) solve();
    } else if (solved == 0) {
        onWrongAnswer(28);
    }
}

bool G28::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 p = DragSupport::touchPoint(touch);
    lastPoint = p;
    Node* digit = getChildByTag(kDigitTag);
    if (!DragSupport::doubledBox(digit).containsPoint(p)) return false;
    dragged = digit;
    return true;
}

void G28::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (solved != 0 || !dragged) return;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // Sideways only.
    const Vec2 p = DragSupport::touchPoint(touch);
    // Only x follows the finger, by its step since the last point; y stays on the title's line.
    dragged->setPositionX(dragged->getPositionX() + (p.x - static_cast<float>(lastPoint.x)));
    lastPoint = dragged->getPosition();

    const Rect slot(w / 2 - 180, h - 200, 10, 36);
    // fourPlaced is worked out anew on every move, so sliding the digit back out of the slot
    // clears it.
    fourPlaced = slot.intersectsRect(DragSupport::fixedBox(dragged, kDigitSide, kDigitSide));
    if (fourPlaced) dragged->setPosition(w / 2 - 180, h - 180);
}

void G28::onTouchEnded(Touch* /*touch*/, Event* /*event*/) { dragged = nullptr; }
