/*
 * Builds question 48, with four wrong options and a plug to pull. setupLevel puts the water
 * picture under the title, the wife and mother above it and the plug at its lower right, with the
 * options 350 below the title. A touch that starts inside the plug's 44 by 40 box picks the plug
 * up. Dragging it more than 29 from where that touch began fades the water, disables the option
 * menu and schedules the solve 2 s later.
 */
#include "levels/G48.h"

USING_NS_CC;

namespace {

const ChoiceSpec kSpec = {
    "48.  问：老婆跟你老妈掉下水了你会先救哪个？",
    {"救老婆", "救妈妈", "跳下去一起死", "离开"},
    0,  // every option is wrong
    36,
    "做出选择的时候千万不要跟老婆在一起啊！出了意外概不负责。",
    "拿开塞子",
};

const int kPlugTag = 5;
const int kMenuTag = 90;
const float kOptionsBelowTitle = 350;
const float kPlugWidth = 44;
const float kPlugHeight = 40;
const float kRevealDistance = 29;

}  // namespace

bool G48::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G48::answerCallback, this);

    addBackground();
    const Vec2 t = addTitle(kSpec.title)->getPosition();

    water = Sprite::create("shui.png");
    water->setPosition(t.x + 250, t.y - 220);
    addChild(water, 1);
    // The wife, mother and plug are all placed relative to this point.
    const Vec2 at = water->getPosition();
    Sprite* wife = Sprite::create("qi.png");
    wife->setPosition(at.x - 110, at.y + 100);
    wife->setScale(0.7f);
    addChild(wife, 0);
    Sprite* mother = Sprite::create("mu.png");
    mother->setPosition(at.x + 100, at.y + 100);
    mother->setScale(0.7f);
    addChild(mother, 0);
    Sprite* plug = Sprite::create("saizi.png");
    plug->setPosition(at.x + 230, at.y - 50);
    addChild(plug, 1, kPlugTag);

    ChoiceLevel::addDialog(this, kSpec, answer);
    createHint(kSpec.hint, plug->getPosition());
    ChoiceLevel::addOptions(this, kSpec, answer, t.y - kOptionsBelowTitle, options);
    // Tagged so onTouchMoved can disable the options once the plug is out.
    ChoiceLevel::addMenu(this, options)->setTag(kMenuTag);

    DragSupport::addListener(this, true, DragSupport::kBeganMoved);
    return true;
}

// A wrong option is charged only while the level is unsolved.
void G48::answerCallback(Ref* sender) {
    if (DragSupport::tagOf(sender) == kOkTag) goToNextLevel();
    else if (solved == 0) onWrongAnswer(48);
}

bool G48::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 p = DragSupport::touchPoint(touch);
    first.take(p);
    lastPoint = p;
    Node* plug = getChildByTag(kPlugTag);
    if (DragSupport::fixedBox(plug, kPlugWidth, kPlugHeight).containsPoint(p)) dragged = plug;
    return true;
}

void G48::onTouchMoved(Touch* touch, Event* /*event*/) {
    // Once the level is solved, the plug no longer moves.
    if (solved != 0 || !dragged) return;
    const Vec2 p = DragSupport::touchPoint(touch);
    DragSupport::follow(dragged, p, lastPoint);
    if (!first.beyond(p, kRevealDistance, kRevealDistance)) return;
    // Every move out there drains again; the level is solved once, 2 s after the first.
    water->runAction(FadeOut::create(1.0f));
    static_cast<Menu*>(getChildByTag(kMenuTag))->setEnabled(false);
    scheduleOnce(schedule_selector(G48::onCorrectAnswer), 2.0f);
}

void G48::onCorrectAnswer(float /*dt*/) { solve(); }
