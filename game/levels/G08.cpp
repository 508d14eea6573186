#include "levels/G08.h"

USING_NS_CC;

namespace {

const char* const kTitle = "12.  四个相同颜色的          相连才能赢";
const char* const kExplanation = "善于发现，善于使用，就没有什么难倒你";
const char* const kHint = "移动'黑棋'到第一行空格";

const int kStoneTag = 666;
const int kFirstCellTag = 100;
// Filled with the black stone, this gap completes the top row; the other
// completes nothing.
const int kCorrectGapTag = 113;
const int kWrongGapTag = 111;

}  // namespace

G08::G08() : board{2, 1, 2, 1, 1, 2, 1, 1, 1, 2, 1, 1, 2, 1, 2, 2} {}

bool G08::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    addTitle(kTitle);

    Sprite* boardPicture = Sprite::create("qipan.png");
    boardPicture->setPosition(w / 2 + visibleOrigin.x, h / 2 + visibleOrigin.y);
    addChild(boardPicture, 2);

    // The black stone stands in the blank of the title.
    Sprite* stone = Sprite::create("black.png");
    stone->setPosition(w / 2 + 90, 0.85f * h);
    addChild(stone, 3, kStoneTag);

    createTipDialog(kExplanation);
    tipOkItem->setCallback(CC_CALLBACK_1(G08::answerCallback, this));
    createHint(kHint, stone->getPosition());

    for (int i = 0; i < 16; ++i) {
        const int column = i % 4;
        const int row = i / 4;
        Sprite* cell = Sprite::create(board[i] == 1 ? "white.png" : "black.png");
        cell->setPosition(w / 2 - 165 + 110 * column, 0.38f * h + 95 * row);
        cellTags[i] = kFirstCellTag + i;
        addChild(cell, 3, cellTags[i]);
    }
    // The two gaps are stones kept in the scene, invisible.
    Node* correct = getChildByTag(kCorrectGapTag);
    Node* wrong = getChildByTag(kWrongGapTag);
    correctGap = DragSupport::doubledBox(correct);
    wrongGap = DragSupport::doubledBox(wrong);
    correct->setVisible(false);
    wrong->setVisible(false);

    DragSupport::addListener(this, false);
    return true;
}

bool G08::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 p = DragSupport::touchPoint(touch);
    lastPoint = p;
    Node* stone = getChildByTag(kStoneTag);
    if (DragSupport::doubledBox(stone).containsPoint(p)) {
        dragged = stone;
    } else {
        // Every stone whose area the touch lies in is charged; the hit
        // picture of the first swallows the others.
        for (int tag : cellTags) {
            if (DragSupport::doubledBox(getChildByTag(tag)).containsPoint(p) && solved == 0) onWrongAnswer(8);
        }
    }
    return true;
}

void G08::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (dragged && solved == 0) DragSupport::follow(dragged, DragSupport::touchPoint(touch), lastPoint);
}

void G08::onTouchEnded(Touch* touch, Event* /*event*/) {
    if (!dragged) return;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    if (DragSupport::box(dragged).intersectsRect(wrongGap)) {
        // Tested first: a drop touching the wrong gap is wrong wherever the finger ends.
        dragged->setPosition(w / 2 + 165, 0.38f * h + 190);
        onWrongAnswer(8);
    } else if (correctGap.containsPoint(DragSupport::touchPoint(touch))) {
        DragSupport::removeListener(this);
        dragged->setPosition(w / 2 - 55, 0.38f * h + 285);
        Sprite* line = Sprite::create("hengxian.png");
        line->setPosition(w / 2, h / 2 + 140);
        addChild(line, 6);
        scheduleOnce(schedule_selector(G08::onCorrectAnswer), 0.3f);
    }
}

void G08::answerCallback(Ref* sender) {
    if (DragSupport::tagOf(sender) == kOkTag) goToNextLevel();
}

void G08::onCorrectAnswer(float /*dt*/) { solve(); }
