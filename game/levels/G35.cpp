/*
 * Question 35: a sleeper, four tools around him and three Zs over his head. Taps in the Z area are
 * counted, and the large, middle and small Z go on the third, sixth and ninth tap, the last
 * solving the level. A tap on a tool swaps the sleeper for that tool's picture, pulses it, then
 * puts a fresh sleeper back and scores a wrong answer. busy blocks both paths while a picture
 * shows, and for good once solved.
 */
#include "levels/G35.h"

USING_NS_CC;

namespace {
const int kFirstToolTag = 11;
const int kSmallZTag = 21;
const int kMiddleZTag = 22;
const int kLargeZTag = 23;
const int kToolCount = 4;

// Tools carry tags 11 to 14; the sleeper and pictures are added with no tag, so they never match.
bool isTool(const Node* node) { return node->getTag() >= kFirstToolTag && node->getTag() < kFirstToolTag + kToolCount; }
}  // namespace

G35::G35() : pictureNames{{"diansi.png", "chuisi.png", "paisi.png", "dongsi.png"}} {}

bool G35::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    createTipDialog("没困意了还想睡，醒醒吧。");
    tipOkItem->setCallback(CC_CALLBACK_1(G35::answerCallback, this));
    createHint("狂点'Z'", Vec2(w / 2 + 50, 0.7f * h));
    addTitle("35.  如果你宿友在赖床，机智的你要怎么叫醒他？");

    Sprite* sleeper = Sprite::create("people.png");
    sleeper->setPosition(w / 2 + 12, h / 2);
    addChild(sleeper, 2);
    struct Tool {
        const char* file;
        Vec2 position;
    };
    const Tool tools[kToolCount] = {
        {"electricity.png", Vec2(w / 2 + 200, 0.38f * h)},
        {"hammer.png", Vec2(w / 2 - 200, 0.4f * h)},
        {"clock.png", Vec2(w / 2 + 200, 0.67f * h)},
        {"bucket.png", Vec2(w / 2 - 200, 0.67f * h)},
    };
    for (int i = 0; i < kToolCount; ++i) {
        Sprite* tool = Sprite::create(tools[i].file);
        tool->setPosition(tools[i].position);
        addChild(tool, 2, kFirstToolTag + i);
        things.pushBack(tool);
    }
    // The sleeper goes last, so things.back() finds him and index 4 is his place.
    things.pushBack(sleeper);
    // Three Zs growing up and to the right over the sleeper's head.
    for (int i = 0; i < 3; ++i) {
        Sprite* z = Sprite::create("z.png");
        z->setPosition(w / 2 + 30 + 20 * i, (0.63f + 0.03f * i) * h);
        // Scales 1/3, 2/3 and 1 make tags 21, 22 and 23 the small, middle and large Z.
        z->setScale((i + 1) / 3.0f);
        addChild(z, 3, kSmallZTag + i);
    }
    TapLevel::listen(this, true, CC_CALLBACK_2(G35::onTouchBegan, this));
    return true;
}

void G35::answerCallback(Ref* sender) {
    Node* item = dynamic_cast<Node*>(sender);
    if (item && item->getTag() == kOkTag) goToNextLevel();
}

bool G35::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 location = touch->getLocation();
    // A fixed spot over the sleeper's head, not scaled with the screen height.
    const Rect zArea(visibleSize.width / 2 + 20, 710, 80, 100);
    if (zArea.containsPoint(location) && busy == 0) {
        // n is the count before this tap, so n 2, 5 and 8 are the third, sixth and ninth taps.
        const int n = tapCount++;
        if (n == 2) {
            removeChildByTag(kLargeZTag);
        } else if (n == 5) {
            removeChildByTag(kMiddleZTag);
        } else if (n == 8) {
            removeChildByTag(kSmallZTag);
            busy = 1;
            if (hitAnimating) {
                // Awake all the same: the explanation waits for the hit to go,
                // so the level can always be left.
                schedule(schedule_selector(G35::showAnswerAfterHit));
            } else {
                solve();
            }
        }
    }
    // Runs even after a Z tap; once the ninth tap has set busy it returns at once.
    onToolTouched(location);
    return true;
}

void G35::onToolTouched(const Vec2& location) {
    if (busy != 0) return;
    Sprite* chosen = nullptr;
    for (Sprite* thing : things) {
        if (isTool(thing) && TapLevel::boxOf(thing).containsPoint(location)) {
            chosen = thing;
            break;
        }
    }
    if (!chosen) return;

    // The sleeper makes way for what the tool did to him.
    Sprite* sleeper = things.back();
    things.eraseObject(sleeper);
    sleeper->removeFromParent();
    busy = 1;

    const float w = visibleSize.width;
    const float h = visibleSize.height;
    // The tag picks the picture: the clock, tag 13, gives pictureNames[2], paisi.png.
    Sprite* picture = Sprite::create(pictureNames[chosen->getTag() - kFirstToolTag]);
    picture->setPosition(w / 2 + 12, h / 2);
    addChild(picture, 0);
    things.pushBack(picture);
    picture->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1.0f),
                                        CallFunc::create(CC_CALLBACK_0(G35::onToolAnimationDone, this)), nullptr));
}

void G35::onToolAnimationDone() {
    // Index 4 holds the picture pushed in the sleeper's place; the size check skips removal if
    // nothing is there.
    if (things.size() > kToolCount) {
        Sprite* picture = things.at(kToolCount);
        picture->removeFromParent();
        things.erase(kToolCount);
    }
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    Sprite* sleeper = Sprite::create("people.png");
    sleeper->setPosition(w / 2 + 12, h / 2);
    addChild(sleeper, 0);
    things.pushBack(sleeper);
    answerWrongly();
    // busy clears only after the wrong answer is scored, so taps during the pulse are ignored.
    busy = 0;
}

void G35::showAnswerAfterHit(float /*dt*/) {
    if (hitAnimating) return;
    unschedule(schedule_selector(G35::showAnswerAfterHit));
    solve();
}
