#include "levels/G44.h"

USING_NS_CC;

namespace {

const char* const kTitle = "44.  怎么才能停下来？";
const char* const kExplanation = "暂停按钮都弄得出来，你已经无敌了。";
const char* const kHint = "移动左右两条竖线到中间组成一个暂停，再点击暂停";

const int kLeftBarTag = 10;
const int kRightBarTag = 20;
const int kSpeakerTag = 30;
const int kLeftArrowTag = 40;
const int kRightArrowTag = 50;
// Tags up to this are bars; from kSpeakerTag on, wrong pieces.
const int kLastBarTag = 20;

// Three times a piece's width, centred on it: the player's small pieces are
// hard to hit with a finger.
Rect wideArea(const Node* piece) {
    const Vec2& p = piece->getPosition();
    const Size& s = piece->getContentSize();
    return Rect(p.x - 1.5f * s.width, p.y - s.height / 2, 3 * s.width, s.height);
}

}  // namespace

bool G44::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const float y = 0.34f * h;

    addChild(LayerColor::create(Color4B::WHITE), 0);
    Sprite* player = Sprite::create("music_bg.png");
    player->setPosition(w / 2 + visibleOrigin.x, h / 2 + visibleOrigin.y);
    addChild(player, 0);
    addHeader();
    createTipDialog(kExplanation);
    tipOkItem->setCallback(CC_CALLBACK_1(G44::answerCallback, this));
    addTitle(kTitle);

    auto piece = [this, y](const char* picture, float x, int tag) {
        Sprite* sprite = Sprite::create(picture);
        sprite->setPosition(x, y);
        addChild(sprite, 2, tag);
        return sprite;
    };
    Sprite* speaker = piece("sound_off.png", w / 2 - 235, kSpeakerTag);
    Sprite* leftBar = piece("shu.png", w / 2 - 135, kLeftBarTag);
    Sprite* rightBar = piece("shu.png", w / 2 + 125, kRightBarTag);
    createHint(kHint, Vec2(leftBar->getPositionX() + 150, y));
    Sprite* leftArrow = piece("next.png", w / 2 - 110, kLeftArrowTag);
    Sprite* rightArrow = piece("next.png", w / 2 + 100, kRightArrowTag);
    rightArrow->setFlippedX(true);

    pauseArea = Rect(w / 2 - 43, 342.8f, 72, 70);
    pieces.pushBack(leftBar);
    pieces.pushBack(rightBar);
    pieces.pushBack(speaker);
    pieces.pushBack(leftArrow);
    pieces.pushBack(rightArrow);

    DragSupport::addListener(this, false);
    return true;
}

void G44::answerCallback(Ref* sender) {
    if (DragSupport::tagOf(sender) == kOkTag) goToNextLevel();
}

bool G44::onTouchBegan(Touch* touch, Event* /*event*/) {
    dragged = nullptr;
    const Vec2 p = DragSupport::touchPoint(touch);
    lastPoint = p;
    // Both bars placed: the pause sign answers.
    if (pieces.size() == 3 && pauseArea.containsPoint(p) && solved == 0 && !hitAnimating) {
        DragSupport::removeListener(this);
        solve();
    }
    for (Sprite* piece : pieces) {
        if (!wideArea(piece).containsPoint(p)) continue;
        if (piece->getTag() <= kLastBarTag) {
            // A picked bar ends the scan: the arrow next to it is not charged.
            dragged = piece;
            return true;
        }
        onWrongAnswer(44);
    }
    return false;
}

void G44::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (dragged) DragSupport::follow(dragged, DragSupport::touchPoint(touch), lastPoint);
}

void G44::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    const float w = visibleSize.width;
    const float y = 0.34f * visibleSize.height;
    // Collected first, erased after: the list is not changed while it is walked.
    std::vector<Sprite*> placed;
    for (Sprite* piece : pieces) {
        const int tag = piece->getTag();
        if (tag != kLeftBarTag && tag != kRightBarTag) continue;
        if (!DragSupport::box(piece).intersectsRect(pauseArea)) continue;
        piece->setPosition(tag == kLeftBarTag ? w / 2 - 25 : w / 2 + 15, y);
        placed.push_back(piece);
    }
    for (Sprite* piece : placed) pieces.eraseObject(piece);
}
