/*
 * Builds question 46, with four wrong ages and a hidden answer item. setupLevel builds the options
 * and puts trickItem 60 below the second one, then lays the cover sprite over it; the four options
 * and trickItem share one menu. Dragging the cover moves it. Once the finger has gone far enough
 * from where the touch began, trickItem becomes visible. Pressing trickItem disables the menu,
 * bounces the item and solves the level when the bounce ends.
 */
#include "levels/G46.h"

USING_NS_CC;

namespace {

const ChoiceSpec kSpec = {
    "46.  制作人今年多少岁了？",
    {"18", "28", "48", "58"},
    0,  // every option is wrong
    36,
    "年龄这么隐私的问题，怎么会告诉你啊",
    "移动28与38之间的空位，再选择显示的字体",
};

const int kCoverTag = 5;
const int kTrickTag = 6;
const int kMenuTag = 887;
const float kOptionsBelowTitle = 220;
const float kOptionStep = 120;
// The cover's area, whatever its picture's size.
const float kCoverWidth = 506;
const float kCoverHeight = 49;
const float kRevealAcross = 110;
const float kRevealUpDown = 60;

}  // namespace

bool G46::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G46::answerCallback, this);

    addBackground();
    const Vec2 t = addTitle(kSpec.title)->getPosition();
    ChoiceLevel::addDialog(this, kSpec, answer);
    ChoiceLevel::addOptions(this, kSpec, answer, t.y - kOptionsBelowTitle, options, kOptionStep);

    // Midway between the second and the third button.
    Label* text = Label::createWithSystemFont("这道题我承包了！", kFont, 36);
    text->setColor(Color3B::BLACK);
    trickItem = MenuItemLabel::create(text, answer);
    trickItem->setPosition(options[1]->getPositionX(), options[1]->getPositionY() - 60);
    trickItem->setTag(kTrickTag);
    // The cover, added at z 2 above the menu's z 1, sits on it until it is dragged.
    trickItem->setVisible(false);
    createHint(kSpec.hint, trickItem->getPosition());

    Sprite* cover = Sprite::create("bao.png");
    cover->setPosition(trickItem->getPosition());
    addChild(cover, 2, kCoverTag);

    // Tagged so answerCallback can find the menu and disable it.
    Menu* menu = Menu::create(options[0], options[1], options[2], options[3], trickItem, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1, kMenuTag);

    DragSupport::addListener(this, true);
    return true;
}

void G46::answerCallback(Ref* sender) {
    const int tag = DragSupport::tagOf(sender);
    if (tag == kOkTag) {
        goToNextLevel();
    } else if (tag == kTrickTag) {
        if (solved != 0 || hitAnimating) return;
        // The menu holds the answer item too: nothing more is taken.
        static_cast<Menu*>(getChildByTag(kMenuTag))->setEnabled(false);
        // The bounce takes 0.2 + 0.2 + 0.2 = 0.6 s, so the scheduled solve lands just as it ends.
        trickItem->runAction(Sequence::create(ScaleTo::create(0.2f, 0.1f), ScaleTo::create(0.2f, 1.8f),
                                              ScaleTo::create(0.2f, 1.0f), nullptr));
        scheduleOnce(schedule_selector(G46::onCorrectAnswer), 0.6f);
    } else if (solved == 0) {
        onWrongAnswer(46);
    }
}

bool G46::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 p = DragSupport::touchPoint(touch);
    first.take(p);
    lastPoint = p;
    Node* cover = getChildByTag(kCoverTag);
    // On a miss, dragged keeps its old value; onTouchEnded is what clears it.
    if (DragSupport::fixedBox(cover, kCoverWidth, kCoverHeight).containsPoint(p)) dragged = cover;
    return true;
}

void G46::onTouchMoved(Touch* touch, Event* /*event*/) {
    // The cover can be moved at any time, even after the level is solved.
    if (!dragged) return;
    const Vec2 p = DragSupport::touchPoint(touch);
    DragSupport::follow(dragged, p, lastPoint);
    // first.beyond compares this point with the touch's start against the 110 and 60 limits; once
    // shown, the item is never hidden again.
    if (first.beyond(p, kRevealAcross, kRevealUpDown, true)) trickItem->setVisible(true);
}

void G46::onTouchEnded(Touch* /*touch*/, Event* /*event*/) { dragged = nullptr; }

void G46::onCorrectAnswer(float /*dt*/) { solve(); }
