/*
 * Runs a tap question among seven dot sprites; the last laid out, the smallest, is the answer.
 * Each touch goes through hitTest, which scans the dots in layout order and acts on the first
 * whose area holds the point: the target stops listening, pulses and solves after 0.6 s, while any
 * other dot counts as a wrong answer.
 */
#include "levels/G19.h"

USING_NS_CC;

bool G19::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    addTitle("19   请找出所有点中最小的点");
    Sprite* ground = Sprite::create("dimian.png");
    ground->setPosition(visibleOrigin.x + w / 2, 0.55f * h);
    addChild(ground, 1);

    struct Dot {
        const char* file;
        Vec2 position;
        float scale;
    };
    // The last one, the answer, hides in the title line.
    const Dot layout[7] = {
        {"dian1.png", Vec2(w / 2 - 150, 0.55f * h), 1},   {"dian3.png", Vec2(w / 2 - 100, 0.45f * h), 1},
        {"dian2.png", Vec2(w / 2 + 120, 0.54f * h), 1},   {"dian1.png", Vec2(w / 2, 0.55f * h), 0.6f},
        {"dian2.png", Vec2(w / 2 - 50, 0.66f * h), 0.7f}, {"dian3.png", Vec2(w / 2 + 50, 0.46f * h), 0.5f},
        {"dian1.png", Vec2(w / 2 - 220, h - 190), 0.18f},
    };
    for (const Dot& d : layout) {
        Sprite* dot = Sprite::create(d.file);
        dot->setPosition(d.position);
        dot->setScale(d.scale);
        addChild(dot, 2);
        dots.pushBack(dot);
    }
    // The last dot pushed, scaled 0.18 and placed in the title line; hitTest reaches it after all
    // the others.
    target = dots.back();

    createTipDialog("果然拥有一双淫眼，看来是练过啊！");
    tipOkItem->setCallback(CC_CALLBACK_1(G19::answerCallback, this));
    createHint("点击小点", target->getPosition());
    // The text goes 80 left and 100 below the hint marker.
    hintLabel->setPosition(hintMarker->getPositionX() - 80, hintMarker->getPositionY() - 100);
    TapLevel::keepHintTextOnScreen(this);
    TapLevel::listen(this, false, CC_CALLBACK_2(G19::onTouchBegan, this), CC_CALLBACK_2(G19::onTouchMoved, this),
                     CC_CALLBACK_2(G19::onTouchEnded, this));
    return true;
}

void G19::answerCallback(Ref* sender) {
    // Senders that are not Nodes cast to null and are ignored; only the OK tag leaves.
    Node* item = dynamic_cast<Node*>(sender);
    if (item && item->getTag() == kOkTag) goToNextLevel();
}

// Claims the touch only when a wrong dot was hit; a target hit is handled inside hitTest but
// returns null.
bool G19::onTouchBegan(Touch* touch, Event* /*event*/) { return hitTest(touch->getLocation()) != nullptr; }

void G19::onTouchMoved(Touch* /*touch*/, Event* /*event*/) {}

void G19::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {}

Sprite* G19::hitTest(const Vec2& location) {
    for (Sprite* dot : dots) {
        // The first dot whose area holds the point ends the scan; later dots are not tested.
        if (!TapLevel::doubledBoxOf(dot).containsPoint(location)) continue;
        if (dot == target) {
            if (solved == 0) {
                // Listening stops before the pulse, so no further tap can count during the 0.6 s
                // delay.
                TapLevel::stopListening(this);
                target->runAction(TapLevel::pulse(0.1f, 1.8f, 0.18f));
                scheduleOnce(schedule_selector(G19::onCorrectAnswer), 0.6f);
            }
            return nullptr;
        }
        // After solving, a wrong dot is still returned but no longer counts.
        if (solved == 0) answerWrongly();
        return dot;
    }
    return nullptr;
}

void G19::onCorrectAnswer(float /*dt*/) { solve(); }
