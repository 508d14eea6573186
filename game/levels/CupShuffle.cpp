#include "levels/CupShuffle.h"

#include <cstdlib>

#include "levels/DragSupport.h"
#include "levels/PlayOrder.h"

USING_NS_CC;

namespace {

const char* const kTitle = "18.  4个杯子,其中有一个杯子盖住一个硬币,然后4个杯子以一定的速度移动变换位置";
const char* const kHint = "点击杯子";
const float kLift = 70;
const float kLiftTime = 0.5f;
// A cup's touch area, whatever its picture's size.
const float kCupWidth = 116;
const float kCupHeight = 152;
const int kOutcomeFrame = 40;

}  // namespace

void CupShuffle::build(Base* owner, const Stage& settings, const ccMenuCallback& answer) {
    level = owner;
    stage = &settings;
    const float w = level->getVisibleSize().width;

    level->addBackground();
    const float titleY = level->addTitle(kTitle)->getPositionY();

    for (int i = 0; i < 4; ++i) {
        Sprite* cup = Sprite::create("cup.png");
        cup->setPosition(w / 2 - 220 + 140 * i, titleY - 300);
        cup->setTag(i);
        cups.pushBack(cup);
        level->addChild(cup, 3);
    }
    // The coin shows under the raised first cup, which is lowered at once.
    Sprite* first = cups.at(0);
    first->setPositionY(first->getPositionY() + kLift);
    coin = Sprite::create("coin.png");
    coin->setPosition(first->getPositionX(), first->getPositionY() - 120);
    level->addChild(coin, 2);

    if (stage->explanation) {
        level->createTipDialog(stage->explanation);
        level->getTipOkItem()->setCallback(answer);
    }
    // No help before the last swap: the hint could not say where the coin is.
    level->getHintButton()->setEnabled(false);
    level->createHint(kHint, first->getPosition());
    Node* marker = level->getHintMarker();
    level->getHintLabel()->setPosition(marker->getPositionX() - 80, marker->getPositionY() - 100);

    DragSupport::addListener(level, true,
                             stage->followsWholeTouch ? DragSupport::kWholeTouch : DragSupport::kBeganOnly);

    level->scheduleOnce([this](float dt) { lowerCoinCup(dt); }, 0, "lowerCoinCup");
    level->schedule([this](float dt) { shuffleStep(dt); }, stage->interval, kSteps - 1, stage->firstDelay,
                    "shuffleStep");
    level->scheduleUpdate();
}

void CupShuffle::lowerCoinCup(float /*dt*/) {
    Sprite* cup = cups.at(0);
    cup->runAction(MoveTo::create(kLiftTime, Vec2(cup->getPositionX(), cup->getPositionY() - kLift)));
}

void CupShuffle::shuffleStep(float /*dt*/) {
    coin->setVisible(false);
    const int r1 = rand();
    const int r2 = rand() % 4;
    int a = 0;
    int b = 0;
    if (stepCounter == 1) {
        // The first swap always moves the coin's cup.
        b = r2 == 0 ? stage->firstPartner : r2;
    } else {
        a = r1 % 4;
        b = r2 != a ? r2 : (a == 0 ? 1 : a - 1);
    }
    Sprite* cupA = cups.at(a);
    Sprite* cupB = cups.at(b);
    savedPosition = cupA->getPosition();
    cupA->runAction(MoveTo::create(stage->moveTime, cupB->getPosition()));
    cupB->runAction(MoveTo::create(stage->moveTime, savedPosition));

    if (++stepCounter == kSteps + 1) {
        level->getHintButton()->setEnabled(true);
        level->scheduleOnce([this](float dt) { showCupHint(dt); }, stage->hintDelay, "showCupHint");
    }
}

void CupShuffle::showCupHint(float /*dt*/) {
    Node* marker = level->getHintMarker();
    marker->setPosition(cups.at(0)->getPosition());
    level->getHintLabel()->setPosition(marker->getPositionX() - 150, marker->getPositionY() - 100);
}

bool CupShuffle::onTouchBegan(Touch* touch) {
    if (stepCounter != kSteps + 1) return true;
    const Vec2 p = DragSupport::touchPoint(touch);
    Sprite* tapped = nullptr;
    // Where two cups overlap during a swap, the lower tag wins.
    for (Sprite* cup : cups) {
        if (DragSupport::fixedBox(cup, kCupWidth, kCupHeight).containsPoint(p)) {
            tapped = cup;
            break;
        }
    }
    if (!tapped || tapCounter != 0) return true;

    const bool outcome = tapped->getTag() == 0;
    if (outcome) {
        coin->setPosition(tapped->getPositionX(), tapped->getPositionY() - 50);
        coin->setVisible(true);
    } else {
        level->onWrongAnswer(18);
    }
    tapped->runAction(MoveTo::create(kLiftTime, Vec2(tapped->getPositionX(), tapped->getPositionY() + kLift)));
    ++tapCounter;
    won = outcome;
    frameCounter = 0;
    return true;
}

void CupShuffle::update() {
    if (frameCounter == kOutcomeFrame) onOutcome();
    // Past the outcome the count has no more use; it stops before it could overflow.
    if (frameCounter <= kOutcomeFrame * 2) ++frameCounter;
}

void CupShuffle::onOutcome() {
    if (!won) {
        // The same stage again, from its beginning.
        if (Scene* again = PlayOrder::createScene(level->getLevelName())) Director::getInstance()->replaceScene(again);
        return;
    }
    if (!stage->explanation) {
        level->goToNextLevel();
        return;
    }
    // The last stage is solved without raising `solved`: the cups judge by their own flags.
    level->solve(Base::kKeepUnsolved);
}
