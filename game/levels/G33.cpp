/*
 * Question 33: a bird's foot over four options, the third being right. Picking it swaps the foot
 * for an owner sprite, solves the level or waits for a showing hit to go, and plays a five-frame
 * animation, after which a finger and a caption appear. Wrong options count only while unsolved,
 * and the OK item goes on.
 */
#include "levels/G33.h"

#include <cstdio>

USING_NS_CC;

namespace {
const int kFootTag = 6;
const int kRightTag = 3;
const int kOptionsMenuTag = 5;
const int kFootFrames = 5;
}  // namespace

bool G33::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G33::answerCallback, this);
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    createTipDialog("");
    tipOkItem->setCallback(answer);
    Label* title = addTitle("33.  下面这只鸟腿是属于什么鸟的？");
    Sprite* foot = Sprite::create("birdfoot.png");
    foot->setPosition(w / 2, 0.74f * h);
    addChild(foot, 2, kFootTag);
    TapLevel::addOptions(this, {"麻雀", "孔雀", "...", "凤凰"}, 33, title->getPositionY() - 300, 100, answer, options);
    // Options are tagged from 1, so tag 3 is options[2].
    createHint("", options[kRightTag - 1]->getPosition());
    Menu* menu = Menu::create(options[0], options[1], options[2], options[3], nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1, kOptionsMenuTag);
    return true;
}

void G33::answerCallback(Ref* sender) {
    Node* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    const int tag = item->getTag();
    if (tag == kOkTag) {
        goToNextLevel();
    } else if (tag == kRightTag) {
        // This keeps a second tap from adding another owner sprite and animation.
        if (solved != 0) return;
        const float w = visibleSize.width;
        const float h = visibleSize.height;
        removeChildByTag(kFootTag);
        Sprite* owner = Sprite::create("lufoot01.png");
        owner->setPosition(w / 2, h / 2);
        addChild(owner, 1003);
        if (hitAnimating) {
            // Solved all the same: the explanation waits for the hit to go,
            // so the level can always be left.
            schedule(schedule_selector(G33::showAnswerAfterHit));
        } else {
            solve();
        }
        Animation* animation = Animation::create();
        for (int i = 1; i <= kFootFrames; ++i) {
            char name[32];
            // %02d pads i to two digits, giving lufoot01.png up to lufoot05.png.
            std::snprintf(name, sizeof name, "lufoot%02d.png", i);
            animation->addSpriteFrameWithFile(name);
        }
        // Six frames a second, so the five frames take about 0.83 seconds.
        animation->setDelayPerUnit(1.0f / 6);
        owner->runAction(Sequence::create(Animate::create(animation),
                                          CallFunc::create(CC_CALLBACK_0(G33::onFootAnimationDone, this)), nullptr));
        // Raising solved here also covers the deferred path, so other options stop counting as
        // wrong while the hit still shows.
        ++solved;
    } else if (solved == 0) {
        answerWrongly();
    }
}

void G33::onFootAnimationDone() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    Sprite* finger = Sprite::create("finger.png");
    finger->setPosition(w / 2 + 120, 0.61f * h);
    addChild(finger, 1003);
    Label* caption = createWrappedLabel("你特么的看着我的脚，能知道我的名字么？", kFont, 28, 0, -20, 230);
    caption->setPosition(w / 2 + 40, 0.52f * h);
    addChild(caption, 1003);
}

void G33::showAnswerAfterHit(float /*dt*/) {
    // Runs each frame until the hit has gone, then stops itself so solve is called once.
    if (hitAnimating) return;
    unschedule(schedule_selector(G33::showAnswerAfterHit));
    solve(kKeepUnsolved);
}
