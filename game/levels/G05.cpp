/*
 * Question 20 hides its answer under a draggable note. Every option button counts as wrong.
 * Dragging the note far enough from the level's first touch reveals the pass item beneath it, and
 * tapping that item solves the level. The touch handlers share dragged, lastPoint and first.
 * answerCallback handles the options, the pass item and the dialog's OK by tag.
 */
#include "levels/G05.h"

USING_NS_CC;

namespace {

const ChoiceSpec kSpec = {
    "20.  有一天,小明在地下库房里发现一个盒子。盒子上有一张纸写着“                  ”,当小明拿开之后又发现了一张纸,上面写着什么呢?",
    {"你将会成为海贼王的男人!", "今天是你的末日!", "生活日快乐啊,孩子!", "什么都没有"},
    0,  // every option is wrong
    36,
    "真是机智的孩子啊。",
    "移动'拿开',再点击'过关'",
};

const int kNoteTag = 110;
const int kTrickTag = 5;
// Lets answerCallback find the options menu again and disable it.
const int kOptionsMenuTag = 887;
const float kNoteWidth = 96;
const float kNoteHeight = 58;
const float kRevealDistance = 40;

}  // namespace

bool G05::setupLevel() {
    if (!Layer::init()) return false;
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    const ccMenuCallback answer = CC_CALLBACK_1(G05::answerCallback, this);

    addBackground();
    const Vec2 t = addTitle(kSpec.title)->getPosition();

    // The note covers the blank between the title's quotation marks.
    Sprite* note = Sprite::create("zhe.png");
    // The 0.75 height places the note between the title's quotation marks.
    note->setPosition(w / 2 - 60, 0.75f * h);
    note->setScale(0.8f);
    addChild(note, 2, kNoteTag);
    Label* caption = Label::createWithSystemFont("拿开", kFont, 40, Size::ZERO, TextHAlignment::CENTER);
    caption->setColor(Color3B::BLACK);
    caption->setPosition(note->getContentSize().width / 2, note->getContentSize().height / 2);
    note->addChild(caption);

    Label* pass = Label::createWithSystemFont("过关", kFont, 36);
    pass->setColor(Color3B::BLACK);
    trickItem = MenuItemLabel::create(pass, answer);
    // The pass item stays where the note started, so moving the note uncovers it.
    trickItem->setPosition(note->getPosition());
    trickItem->setTag(kTrickTag);
    trickItem->setVisible(false);

    ChoiceLevel::addDialog(this, kSpec, answer);
    createHint(kSpec.hint, note->getPosition());
    // Options are 100 apart and wrapped at 440 wide.
    ChoiceLevel::addOptions(this, kSpec, answer, t.y - 300, options, 100, 440);
    ChoiceLevel::addMenu(this, options)->setTag(kOptionsMenuTag);
    Menu* trickMenu = Menu::create(trickItem, nullptr);
    trickMenu->setPosition(Vec2::ZERO);
    addChild(trickMenu, 1);

    // This uses the default kWholeTouch, so onTouchEnded clears the drag.
    DragSupport::addListener(this, true);
    return true;
}

void G05::answerCallback(Ref* sender) {
    const int tag = DragSupport::tagOf(sender);
    if (tag == kOkTag) {
        goToNextLevel();
    } else if (solved != 0) {
        return;
    } else if (tag == kTrickTag) {
        // Taken even while a hit picture shows.
        static_cast<Menu*>(getChildByTag(kOptionsMenuTag))->setEnabled(false);
        trickItem->runAction(Sequence::create(ScaleTo::create(0.2f, 0.6f), ScaleTo::create(0.2f, 1.8f),
                                              ScaleTo::create(0.2f, 1.0f), nullptr));
        // The 0.6 s delay matches the three 0.2 s scale steps, so solve comes when the bounce
        // ends.
        scheduleOnce(schedule_selector(G05::onCorrectAnswer), 0.6f);
    } else {
        // correctTag is 0, so any option tag arrives here.
        onWrongAnswer(5);
    }
}

bool G05::onTouchBegan(Touch* touch, Event* /*event*/) {
    const Vec2 p = DragSupport::touchPoint(touch);
    // Only the very first touch of the level is kept; later touches leave it unchanged.
    first.take(p);
    lastPoint = p;
    Node* note = getChildByTag(kNoteTag);
    // A touch outside the note's fixed box leaves dragged unchanged.
    if (DragSupport::fixedBox(note, kNoteWidth, kNoteHeight).containsPoint(p)) dragged = note;
    return true;
}

void G05::onTouchMoved(Touch* touch, Event* /*event*/) {
    if (solved != 0 || hitAnimating || !dragged) return;
    const Vec2 p = DragSupport::touchPoint(touch);
    DragSupport::follow(dragged, p, lastPoint);
    // For example, with a first touch at (300, 900), a finger at (345, 900) gives dx 45, which is
    // over 40, so the pass item appears. The item stays visible after that.
    if (first.beyond(p, kRevealDistance, kRevealDistance)) trickItem->setVisible(true);
}

// Clearing dragged means a new drag must start on the note again.
void G05::onTouchEnded(Touch* /*touch*/, Event* /*event*/) { dragged = nullptr; }

void G05::onCorrectAnswer(float /*dt*/) { solve(); }
