/*
 * Runs a drag-and-throw question: a brick sprite is dragged over figures placed around a pond, and
 * on release its fixed-size box is tested against a hit area on each figure. The first area it
 * overlaps shows the bang picture and schedules, 0.1 s later, either the solution (the lifeguard)
 * or a wrong answer. The thrown counter, re-armed through moveCount, lets a drag count as at most
 * one throw.
 */
#include "levels/G07.h"

USING_NS_CC;

namespace {

const char* const kTitle = "29.  如果有一天班主任和校长都掉下水了,而你手里只有一块砖头,你想砸哪个！?";
const char* const kExplanation = "尼玛，你们终于也有今天。谁他妈救人我砸谁！";
const char* const kHint = "移动'砖头',打救生员";

// Tags name scene children: the brick and lifeguard are looked up by these, and the lifeguard tag
// also ties kFigures to kTargets.
const int kBrickTag = 1;
const int kLifeguardTag = 2;

struct Figure {
    int tag;
    const char* picture;
    float dx, dy;  // from the pond's position
};
// onTouchEnded looks up each kTargets tag among the children added from this table, so the two
// tables share their tags.
const Figure kFigures[] = {
    {4, "xiaozhang.png", -150, 110},
    {3, "banzhuren.png", 20, 0},
    {kLifeguardTag, "tiao.png", 180, -60},
    {5, "ren1.png", 190, 120},
    {6, "ren2.png", -150, -80},
};

// Where a brick hits each figure: a part of its picture, from the picture's
// lower-left corner. Tested in this order.
struct Target {
    int tag;
    float left, bottom, width, height;
};
const Target kTargets[] = {
    {4, 25, 30, 98, 53},
    {3, 25, 30, 88, 52},
    {kLifeguardTag, 0, 0, 90, 166},
    {5, 35, 0, 100, 178},
    {6, 0, 0, 51, 179},
};

// The brick's box, whatever its picture's size.
const float kBrickWidth = 73;
const float kBrickHeight = 82;

}  // namespace

Rect G07::brickBox() const {
    return DragSupport::fixedBox(getChildByTag(kBrickTag), kBrickWidth, kBrickHeight);
}

bool G07::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    addBackground();
    // Figures are offset from the pond's position, so they move with it.
    Sprite* pond = Sprite::create("shuitang.png");
    pond->setPosition(w / 2 + visibleOrigin.x, h / 2 + visibleOrigin.y - 50);
    addChild(pond, 0);
    const Vec2 p = pond->getPosition();
    for (const Figure& f : kFigures) {
        Sprite* figure = Sprite::create(f.picture);
        figure->setPosition(p.x + f.dx, p.y + f.dy);
        addChild(figure, 1, f.tag);
    }
    Sprite* brick = Sprite::create("zhuantou.png");
    brick->setPosition(p.x - 150, p.y - 250);
    // Z-order 2 keeps the brick drawn over the figures (z-order 1) while it is dragged across
    // them.
    addChild(brick, 2, kBrickTag);

    // Added once and hidden; each throw moves it to wherever the brick landed.
    bangPicture = Sprite::create("baotou.png");
    bangPicture->setPosition(brick->getPosition());
    bangPicture->setVisible(false);
    addChild(bangPicture, 1);

    addTitle(kTitle);
    createTipDialog(kExplanation);
    tipOkItem->setCallback(CC_CALLBACK_1(G07::answerCallback, this));
    const Vec2 lifeguard = getChildByTag(kLifeguardTag)->getPosition();
    createHint(kHint, Vec2(lifeguard.x - 90, lifeguard.y));

    DragSupport::addListener(this, true);
    return true;
}

// Always claims the touch so moves and the release arrive; only a touch starting inside the
// brick's box makes the brick the dragged node.
bool G07::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 p = DragSupport::touchPoint(touch);
    lastPoint = p;
    brickArea = brickBox();
    if (brickArea.containsPoint(p)) dragged = getChildByTag(kBrickTag);
    return true;
}

void G07::onTouchMoved(Touch* touch, Event* /*event*/) {
    // onTouchEnded resets the counter, so it reaches 5 once per drag, and only then is a new throw
    // allowed.
    if (++moveCount == 5) thrown = 0;
    // Once solved, the brick no longer follows the finger.
    if (dragged && solved == 0) DragSupport::follow(dragged, DragSupport::touchPoint(touch), lastPoint);
}

void G07::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    moveCount = 0;
    brickArea = brickBox();
    for (const Target& t : kTargets) {
        const Node* figure = getChildByTag(t.tag);
        const Vec2& at = figure->getPosition();
        const Size& size = figure->getContentSize();
        // The figure's lower-left corner is its position minus half its content size, which takes
        // a centred anchor; e.g. a 120x200 figure at (500, 300) with target 3 gives a rect from
        // (465, 230), 88 by 52.
        const Rect area(at.x - size.width / 2 + t.left, at.y - size.height / 2 + t.bottom, t.width, t.height);
        if (!area.intersectsRect(brickArea)) continue;
        // Already thrown in this drag: the first overlapping figure still ends the search, so
        // nothing further is checked.
        if (thrown != 0) return;
        bangPicture->setPosition(getChildByTag(kBrickTag)->getPosition());
        bangPicture->setVisible(true);
        // Both outcomes wait 0.1 s so the bang is seen first.
        if (t.tag == kLifeguardTag) scheduleOnce(schedule_selector(G07::onCorrectAnswer), 0.1f);
        else scheduleOnce(schedule_selector(G07::onThrowMissed), 0.1f);
        ++thrown;
        return;
    }
}

void G07::onThrowMissed(float /*dt*/) {
    bangPicture->setVisible(false);
    if (solved == 0) onWrongAnswer(7);
}

void G07::onCorrectAnswer(float /*dt*/) {
    // Guards against solving twice, or while hitAnimating is set.
    if (solved != 0 || hitAnimating) return;
    // The bang stays, and so does the hint button.
    solve(kKeepHintButton);
}

void G07::answerCallback(Ref* sender) {
    // Only the tip dialog's OK button, known by its tag, moves on.
    if (DragSupport::tagOf(sender) == kOkTag) goToNextLevel();
}
