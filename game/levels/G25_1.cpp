/*
 * The second page of question 25: a page picture, the teacher sprite found again by its tag, and
 * an explanation dialog. A tap inside the teacher's box stops touch listening, pulses him and then
 * calls solve; the dialog's OK item leads on to the next level.
 */
#include "levels/G25_1.h"

USING_NS_CC;

namespace {
const int kTeacherTag = 10;
}

bool G25_1::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    Sprite* page = Sprite::create("bg2.png");
    page->setPosition(w / 2, h / 2);
    addChild(page, 0);
    Sprite* teacher = Sprite::create("teacher.png");
    teacher->setScale(0.6f);
    teacher->setPosition(w / 2 - 60, h / 3);
    addChild(teacher, 0, kTeacherTag);

    createTipDialog("老湿你好，老湿再见");
    // Only the OK item is wired to answerCallback, which still checks its tag before moving on.
    tipOkItem->setCallback(CC_CALLBACK_1(G25_1::answerCallback, this));
    TapLevel::listen(this, false, CC_CALLBACK_2(G25_1::onTouchBegan, this));
    return true;
}

void G25_1::answerCallback(Ref* sender) {
    Node* item = dynamic_cast<Node*>(sender);
    if (item && item->getTag() == kOkTag) goToNextLevel();
}

bool G25_1::onTouchBegan(Touch* touch, Event* /*event*/) {
    Node* teacher = getChildByTag(kTeacherTag);
    // The teacher answers within his full-size box, larger than he is drawn.
    if (teacher && solved == 0 && TapLevel::boxOf(teacher).containsPoint(touch->getLocation())) {
        // Listening stops before the pulse starts, so further taps cannot begin a second pulse and
        // a second solve while solved is still 0.
        TapLevel::stopListening(this);
        teacher->runAction(Sequence::create(TapLevel::pulse(0.5f, 0.7f, 0.6f),
                                            CallFunc::create(CC_CALLBACK_0(G25_1::onCorrectAnswer, this)), nullptr));
    }
    return true;
}

// No hint button to retire on this page.
void G25_1::onCorrectAnswer() { solve(); }
