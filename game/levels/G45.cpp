#include "levels/G45.h"

USING_NS_CC;

namespace {

const ChoiceSpec kSpec = {
    "45   我怎样才可以像正常人一样？",
    {"挖了他眼睛", "把这只眼也不要了", "向左走", "向右走"},
    0,  // every option is wrong
    36,
    "美工又偷懒了",
    "移动标题点到那个独眼人头那里",
};

const int kFullStopTag = 5;
const int kFaceTag = 6;
// The full stop's area, whatever the size of its label.
const float kFullStopSide = 36;

}  // namespace

bool G45::setupLevel() {
    if (!Layer::init()) return false;
    addChild(LayerColor::create(Color4B::WHITE), 0);
    addHeader();
    const Vec2 t = addTitle(kSpec.title)->getPosition();

    Sprite* face = Sprite::create("yan.png");
    face->setPosition(t.x + 250, t.y - 220);
    addChild(face, 1, kFaceTag);

    // Where the title's full stop would stand.
    Label* fullStop = Label::createWithSystemFont(".", kFont, 36, Size::ZERO, TextHAlignment::CENTER);
    fullStop->setColor(Color3B::BLACK);
    fullStop->setPosition(t.x + 30, t.y - 7);
    addChild(fullStop, 1, kFullStopTag);

    ChoiceLevel::addDialog(this, kSpec, CC_CALLBACK_1(G45::answerCallback, this));
    createHint(kSpec.hint, Vec2(fullStop->getPositionX() + 80, fullStop->getPositionY()));
    ChoiceLevel::addOptions(this, kSpec, CC_CALLBACK_1(G45::answerCallback, this), t.y - 350, options);
    ChoiceLevel::addMenu(this, options);

    DragSupport::addListener(this, true, DragSupport::kBeganMoved);
    return true;
}

void G45::answerCallback(Ref* sender) {
    if (DragSupport::tagOf(sender) == kOkTag) goToNextLevel();
    else if (solved == 0) onWrongAnswer(45);
}

bool G45::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 p = DragSupport::touchPoint(touch);
    lastPoint = p;
    Node* fullStop = getChildByTag(kFullStopTag);
    if (DragSupport::doubledBox(fullStop).containsPoint(p)) dragged = fullStop;
    return true;
}

void G45::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (!dragged) return;
    const Vec2 face = getChildByTag(kFaceTag)->getPosition();
    const Rect eye(face.x - 120, face.y + 118, 5, 5);
    // The area where the full stop stood before this move.
    const Rect area = DragSupport::fixedBox(dragged, kFullStopSide, kFullStopSide);
    DragSupport::follow(dragged, DragSupport::touchPoint(touch), lastPoint);
    if (!eye.intersectsRect(area)) return;
    // Solved the moment it reaches the eye, finger still down.
    DragSupport::removeListener(this);
    dragged->setPosition(visibleSize.width / 2 - 120, 0.75f * visibleSize.height + 10);
    solve();
}
