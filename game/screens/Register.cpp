/*
 * Runs the sign-up sheet as a touch-driven state machine. onTouchBegan asks hitTest which node the
 * touch lands on, and hitTest also acts at once: undo flees, the exam button swaps to its pressed
 * picture and locks further hits, or the die starts a timed roll. onTouchEnded acts only on a
 * press that began on the exam button. It either restores the button or, once onDiceStopped has
 * drawn a name, replaces the sheet with the sex choice. _examReady, _rolling, _nameDrawn and
 * _rollsDone are the shared state these steps check in turn.
 */
#include "screens/Register.h"

#include "screens/ChoiceScreen.h"
#include "screens/SetSex.h"

USING_NS_CC;

namespace {

// Also sizes kNames; onDiceStopped takes the name for roll n from index n-1.
const int kRolls = 3;
// The frames are the files 01.png to 07.png, built by the %02d format in hitTest.
const int kDieFrames = 7;
// At 1/14 s per frame, one loop of 7 frames takes 0.5 s, so each roll shows just over one loop
// before onDiceStopped ends it.
const float kRollTime = 0.6f;
// Above every sheet child, which sit at z 1 to 3.
const int kSexZOrder = 10;

// Three names, one per roll, whatever the die shows.
const char* const kNames[kRolls] = {"逗逼", "傻帽", "憨豆"};
// The fonts we draw with set the last roll's remark wider than the sheet
// leaves right of its anchor at the chances' size 28; a size smaller keeps
// it off the sheet's border.
const float kRemarkSize = 24;

}  // namespace

Register::~Register() = default;

bool Register::init()
{
    if (!Layer::init()) {
        return false;
    }
    Director* director = Director::getInstance();
    // Kept in a field because addExamButton, fleeUndo and onDiceStopped place nodes from it after
    // init.
    _visibleSize = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const float w = _visibleSize.width;
    const float h = _visibleSize.height;

    Sprite* background = Sprite::create("bg2.png");
    background->setPosition(origin.x + w / 2, origin.y + h / 2);
    addChild(background, 1);
    Sprite* sheet = Sprite::create("zhi.png");
    sheet->setPosition(w / 2, h / 2);
    addChild(sheet, 1);

    addExamButton("anjian1.png");
    Label* examLabel = ChoiceScreen::blackLabel("我要考试", 36);
    examLabel->setPosition(w / 2, h / 2.2f + 15);
    addChild(examLabel, 3);

    Sprite* undo = Sprite::create("anjian2.png");
    undo->setPosition(w / 2, h / 3);
    // Tagged so hitTest and fleeUndo can find undo again.
    addChild(undo, 2, kUndoTag);

    _die = Sprite::create("6.png");
    // 200 right of centre at the name caption's height; onDiceStopped puts each new die on the
    // same spot.
    _die->setPosition(w / 2 + 200, 0.57f * h);
    addChild(_die, 2);

    Label* heading = ChoiceScreen::blackLabel("欢迎进入考生系统", 50);
    heading->setPosition(w / 2, 0.75f * h);
    addChild(heading, 2);
    Label* caption = ChoiceScreen::blackLabel("姓名 : ", 40);
    caption->setPosition(w / 2 - 145, 0.57f * h);
    addChild(caption, 2);
    LayerColor* underline = LayerColor::create(Color4B::BLACK, 230, 2);
    underline->setPosition(w / 2 - 95, h / 2 + 50);
    addChild(underline, 2);

    Label* chances = ChoiceScreen::blackLabel("还剩下3次机会", 28);
    chances->setPosition(w / 2 + 180, 0.67f * h);
    // Tagged so onDiceStopped can rewrite the count and, after the last roll, the remark.
    addChild(chances, 2, kChancesTag);
    Label* name = ChoiceScreen::blackLabel("摇色子,抽名字", 36);
    // Grey until the first roll turns it black.
    name->setColor(Color3B(166, 166, 166));
    name->setPosition(w / 2 + 20, 0.57f * h);
    addChild(name, 2, kNameTag);

    ChoiceScreen::addCoinDisplay(this);

    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = CC_CALLBACK_2(Register::onTouchBegan, this);
    listener->onTouchMoved = CC_CALLBACK_2(Register::onTouchMoved, this);
    listener->onTouchEnded = CC_CALLBACK_2(Register::onTouchEnded, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);

    _rolling = false;
    _nameDrawn = false;
    // Lets the first touch reach hitTest.
    _examReady = true;
    return true;
}

void Register::addExamButton(const char* picture)
{
    Sprite* button = Sprite::create(picture);
    button->setPosition(_visibleSize.width / 2, _visibleSize.height / 2.2f);
    addChild(button, 2, kExamTag);
}

bool Register::onTouchBegan(Touch* touch, Event*)
{
    // Recorded so onTouchEnded knows where the press began; hitTest's side effects happen here, on
    // touch-down.
    _touchedNode = hitTest(touch->getLocation());
    return true;
}

void Register::onTouchMoved(Touch*, Event*) {}

void Register::onTouchEnded(Touch*, Event*)
{
    Node* touched = _touchedNode;
    // Cleared before any return so a later release never acts on a stale node; the node may be
    // freed by a die swap or by clearing the sheet.
    _touchedNode = nullptr;
    // Where the finger comes up does not matter: a press that began on the
    // exam button counts.
    if (!touched || touched->getTag() != kExamTag) {
        return;
    }
    if (_nameDrawn) {
        // The sheet's touch handling stays inert from now on: the exam
        // button is never ready again.
        removeAllChildrenWithCleanup(true);
        _die = nullptr;
        if (SetSex* sex = SetSex::create()) {
            addChild(sex, kSexZOrder);
        }
        return;
    }
    // A press before any name is drawn only shakes the name and swaps the pressed picture back for
    // the normal one.
    shakeNameLabel();
    touched->removeFromParentAndCleanup(true);
    addExamButton("anjian1.png");
    // Reopens hitTest, which the press closed.
    _examReady = true;
}

Node* Register::hitTest(const Vec2& location)
{
    // While the exam button is down, and for good once the sex choice opens, no touch acts on
    // anything.
    if (!_examReady) {
        return nullptr;
    }
    Node* undo = getChildByTag(kUndoTag);
    // Undo is checked first, so where its box overlaps another, undo wins.
    if (undo && undo->getBoundingBox().containsPoint(location)) {
        onUndoTouched();
        return undo;
    }
    Node* exam = getChildByTag(kExamTag);
    if (exam && exam->getBoundingBox().containsPoint(location)) {
        log("确认");
        // The pressed picture takes the button's place under the same tag; returning that new node
        // is what lets onTouchEnded recognise the press by tag.
        exam->removeFromParentAndCleanup(true);
        addExamButton("dianji.png");
        _examReady = false;
        return getChildByTag(kExamTag);
    }
    if (_die && _die->getBoundingBox().containsPoint(location)) {
        // A touch on the die mid-roll or after the third roll does nothing, but still returns the
        // die, so onTouchEnded sees a non-exam node and stops.
        if (_rolling || _rollsDone >= kRolls) {
            return _die;
        }
        _rolling = true;
        // Cleared so an exam press during a roll only shakes the name; onDiceStopped sets it
        // again.
        _nameDrawn = false;
        Animation* animation = Animation::create();
        for (int i = 1; i <= kDieFrames; ++i) {
            const char* frame = __String::createWithFormat("%02d.png", i)->getCString();
            log("%s", frame);
            animation->addSpriteFrameWithFile(frame);
        }
        animation->setDelayPerUnit(1.0f / 14);
        Animate* animate = Animate::create(animation);
        _dieAnimation = animate;
        _die->runAction(RepeatForever::create(animate));
        scheduleOnce(schedule_selector(Register::onDiceStopped), kRollTime);
        return _die;
    }
    return nullptr;
}

void Register::onUndoTouched()
{
    // Each of the first three presses sends undo to a new spot; from the fourth on it stays where
    // the third left it.
    ++_fleeCount;
    switch (_fleeCount) {
    case 1:
        // On a 640x960 visible area this moves undo to (192, 192).
        fleeUndo(0.3f, 0.2f);
        break;
    case 2: {
        fleeUndo(0.6f, 0.1f);
        Label* giveUp = ChoiceScreen::blackLabel("放弃吧，你是点不到撤销的", 40);
        giveUp->setPosition(_visibleSize.width / 2, 0.3f * _visibleSize.height);
        addChild(giveUp, 2);
        break;
    }
    case 3:
        // Out of sight, below the bottom-left corner.
        fleeUndo(-0.01f, -0.1f);
        break;
    default:
        break;
    }
}

void Register::fleeUndo(float fx, float fy)
{
    if (Node* undo = getChildByTag(kUndoTag)) {
        // Targets are fractions of the visible size, not offset by the visible origin.
        undo->runAction(MoveTo::create(0.1f, Vec2(fx * _visibleSize.width, fy * _visibleSize.height)));
    }
}

void Register::onDiceStopped(float)
{
    // Both counters move once per roll: after roll 1, _chancesLeft is 2 and _rollsDone is 1.
    --_chancesLeft;
    ++_rollsDone;
    _rolling = false;
    if (_die) {
        _die->stopAllActions();
    }
    // A face from 1 to 6 picks the picture 1.png to 6.png.
    const int face = rand() % 6 + 1;

    auto* name = dynamic_cast<Label*>(getChildByTag(kNameTag));
    auto* chances = dynamic_cast<Label*>(getChildByTag(kChancesTag));
    // Guards the kNames index: _rollsDone 1 to 3 reads entries 0 to 2.
    if (name && chances && _rollsDone >= 1 && _rollsDone <= kRolls) {
        name->setString(kNames[_rollsDone - 1]);
        if (_rollsDone == 1) {
            name->setColor(Color3B::BLACK);
        }
        // Rolls 1 and 2 show the chances left, 2 then 1; roll 3 shows the closing remark at the
        // smaller size instead.
        if (_rollsDone < kRolls) {
            chances->setString(__String::createWithFormat("还剩下%d次机会", _chancesLeft)->getCString());
        } else {
            chances->setString("命名随意,免费不易\n且行且珍惜！！！   ");
            chances->setSystemFontSize(kRemarkSize);
        }
    }

    if (_die) {
        // A finger still resting on the old die must not keep pointing at it.
        if (_touchedNode == _die) {
            _touchedNode = nullptr;
        }
        _die->removeFromParentAndCleanup(true);
    }
    // Showing the face means a fresh sprite from that face's picture on the die's fixed spot.
    _die = Sprite::create(__String::createWithFormat("%d.png", face)->getCString());
    _die->setPosition(_visibleSize.width / 2 + 200, 0.57f * _visibleSize.height);
    addChild(_die, 2);
    // From here the next exam release opens the sex choice.
    _nameDrawn = true;
}

void Register::shakeNameLabel()
{
    if (Node* name = getChildByTag(kNameTag)) {
        // Shrinks to 0.8, swells to 1.2 and settles at 1.0, 0.2 s each.
        name->runAction(Sequence::create(ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1.2f),
                                         ScaleTo::create(0.2f, 1.0f), nullptr));
    }
}
