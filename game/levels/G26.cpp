/*
 * Question 26: four menu options that are all wrong, and a fish sprite that is the right answer. A
 * tap on the fish disables the option menu, pulses the fish and, 0.6 seconds later, solves the
 * level unless a wrong answer's hit is still showing. The dialog's OK item goes on to the next
 * level.
 */
#include "levels/G26.h"

USING_NS_CC;

namespace {
const int kOptionsMenuTag = 887;
}

bool G26::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G26::answerCallback, this);
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    Label* title = addTitle("26.  如果你流落荒岛，请选择一样东西吃。。。");
    Sprite* beach = Sprite::create("beach.png");
    beach->setPosition(w / 2, 0.64f * h);
    addChild(beach, 1);
    fish = Sprite::create("fish.png");
    fish->setPosition(w / 2 + 110, 0.75f * h);
    addChild(fish, 2, 10);

    createTipDialog("有鱼不吃，吃翔，就真罪过了。");
    tipOkItem->setCallback(answer);
    createHint("点击那条鱼", fish->getPosition());
    TapLevel::addOptions(this, {"屎味的面包", "面包味的屎", "面包状的屎", "还有的挑吗？直接吃屎得了"}, 33,
                         title->getPositionY() - 430, 80, answer, options);
    Menu* menu = Menu::create(options[0], options[1], options[2], options[3], nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1, kOptionsMenuTag);
    TapLevel::listen(this, false, CC_CALLBACK_2(G26::onTouchBegan, this));
    return true;
}

void G26::answerCallback(Ref* sender) {
    Node* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    log("numcount--->%d", solved);
    log("target--->%d", item->getTag());
    // Wrong options count only while unsolved, so after solving only the OK item does anything.
    if (item->getTag() == kOkTag) {
        goToNextLevel();
    } else if (solved == 0) {
        answerWrongly();
    }
}

bool G26::onTouchBegan(Touch* touch, Event* /*event*/) {
    // Returning false declines the touch, so no further events come for taps off the fish or after
    // solving.
    if (solved != 0 || !TapLevel::boxOf(fish).containsPoint(touch->getLocation())) return false;
    // With the menu off, an option tap in the 0.6 seconds before solving cannot score a wrong
    // answer.
    if (Menu* menu = dynamic_cast<Menu*>(getChildByTag(kOptionsMenuTag))) menu->setEnabled(false);
    fish->runAction(TapLevel::pulse(0.1f, 1.8f, 1.0f));
    scheduleOnce(schedule_selector(G26::onCorrectAnswer), 0.6f);
    return true;
}

// A hit still showing leaves the level open: the fish can be tapped again.
void G26::onCorrectAnswer(float /*dt*/) {
    if (solved != 0 || hitAnimating) return;
    solve();
}
