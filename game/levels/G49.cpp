/*
 * Builds question 49: a flag is dragged across a running track, and the two runners are traps. The
 * runners are menu items. Tapping one disables their menu and bounces it for 0.6 s, after which
 * onRunnerDone charges a wrong answer and re-enables the menu. The flag is the only thing that can
 * be dragged, and a touch that starts off it is declined. On release, a drop on frontArea or
 * stripArea solves the level, and frontArea also removes the touch listener; a drop anywhere else
 * is charged as wrong.
 */
#include "levels/G49.h"

USING_NS_CC;

namespace {

const char* const kTitle = "49.  ";
const char* const kExplanation = "像疯一样的孩子冲向终点吧！";
const char* const kHint = "移动旗子到说话的人前面去";

const int kFlagTag = 10;
const int kRunner1Tag = 31;
const int kRunner2Tag = 32;
const int kRunnerMenuTag = 34;

// A runner shows one picture whether pressed or not; each state gets its own
// sprite, since a node can have only one parent.
MenuItem* runner(const char* picture, const ccMenuCallback& callback) {
    return MenuItemSprite::create(Sprite::create(picture), Sprite::create(picture), callback);
}

}  // namespace

bool G49::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    addTitle(kTitle);

    Sprite* track = Sprite::create("paodao.png");
    track->setPosition(w / 2, h / 2);
    addChild(track, 1);

    const ccMenuCallback answer = CC_CALLBACK_1(G49::answerCallback, this);
    runner1 = runner("pao1.png", answer);
    runner1->setTag(kRunner1Tag);
    runner1->setPosition(w / 2, 0.4f * h);
    runner2 = runner("pao2.png", answer);
    runner2->setTag(kRunner2Tag);
    runner2->setPosition(w / 2 + 170, 0.65f * h);
    runnerMenu = Menu::create(runner1, runner2, nullptr);
    runnerMenu->setPosition(Vec2::ZERO);
    addChild(runnerMenu, 2, kRunnerMenuTag);

    Sprite* flag = Sprite::create("flag.png");
    flag->setPosition(w / 2 + 20, 0.7f * h);
    addChild(flag, 2, kFlagTag);

    Sprite* speech = Sprite::create("hua.png");
    speech->setPosition(w / 2, h / 2);
    addChild(speech, 3);

    createTipDialog(kExplanation);
    tipOkItem->setCallback(answer);
    createHint(kHint, flag->getPosition());

    // The strip just in front of the first runner, and one by the finish.
    const Vec2 r = runner1->getPosition();
    const Size s = runner1->getContentSize();
    // For a 100 by 120 runner at (320, 256), this gives x from 390 to 490 and y from 196 to 226: a
    // strip 20 past the runner's right edge, along its lower part.
    frontArea = Rect(r.x + s.width / 2 + 20, r.y - s.height / 2, s.width, s.height / 2 - 30);
    stripArea = Rect(w / 2 + 220, 0.4f * h, 30, 200);

    DragSupport::addListener(this, false);
    return true;
}

void G49::answerCallback(Ref* sender) {
    const int tag = DragSupport::tagOf(sender);
    if (tag == kOkTag) {
        goToNextLevel();
        return;
    }
    if (tag != kRunner1Tag && tag != kRunner2Tag) return;
    // Taken whether or not the level is solved; charged once the bounce is over.
    runnerMenu->setEnabled(false);
    static_cast<Node*>(sender)->runAction(Sequence::create(ScaleTo::create(0.2f, 0.6f), ScaleTo::create(0.2f, 1.8f),
                                                           ScaleTo::create(0.2f, 1.0f), nullptr));
    // The delay matches the 0.2 + 0.2 + 0.2 s bounce.
    scheduleOnce(schedule_selector(G49::onRunnerDone), 0.6f);
}

void G49::onRunnerDone(float /*dt*/) {
    onWrongAnswer(49);
    runnerMenu->setEnabled(true);
}

bool G49::onTouchBegan(Touch* touch, Event* /*event*/) {
    dragged = nullptr;
    const Vec2 p = DragSupport::touchPoint(touch);
    lastPoint = p;
    Node* flag = getChildByTag(kFlagTag);
    // Declining the touch keeps its moves and its release away from this level's handlers.
    if (!flag->getBoundingBox().containsPoint(p)) return false;
    dragged = flag;
    return true;
}

void G49::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (dragged) DragSupport::follow(dragged, DragSupport::touchPoint(touch), lastPoint);
}

void G49::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    if (!dragged) return;
    const Rect flag = DragSupport::box(dragged);
    // Judged once, before the branches: after solving, a drop on either area does nothing more.
    const bool canSolve = solved == 0 && !hitAnimating;
    if (frontArea.intersectsRect(flag)) {
        if (!canSolve) return;
        DragSupport::removeListener(this);
        solve();
    } else if (stripArea.intersectsRect(flag)) {
        // Unlike frontArea, this leaves the listener on, so the flag can still be dragged.
        if (canSolve) solve();
    } else {
        // Charged even after solving, since canSolve is not checked on this branch.
        onWrongAnswer(49);
        runnerMenu->setEnabled(true);
    }
}
