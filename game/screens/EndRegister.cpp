/*
 * Plays the closing exam-room dialogue of character creation. init reads "sex" and "boyScore" from
 * UserDefault, picks one of five scripts through chooseScript, shows the script's first line in
 * the bubble and registers a swallowing touch listener. Each tap on the bubble shows the next line
 * in onTouchBegan, with the teacher's or the character's head chosen by the line's parity.
 * onTouchEnded then builds the comic cut-out for that line and advances the index. A cut-out stays
 * until the next tap removes it, and the tap after the last line replaces the scene with the first
 * question.
 */
#include "screens/EndRegister.h"

#include <string>
#include <vector>

#include "SimpleAudioEngine.h"
#include "levels/G01.h"
#include "screens/ChoiceScreen.h"

USING_NS_CC;

namespace {

// Even lines are the teacher's, odd ones the character's.
const std::vector<std::vector<std::string>> kScripts = {
    {
        "...\n........\n...........",
        "尼玛，监考老师\n你这副残念的面孔是肿么回事？",
        "少年，不要害怕，我是一个好随和的人。",
        "我读书少，你表骗我。\n你一出场连背景音乐都变了。",
        "...\n........\n...........",
        "尼玛，为什么我的脸会变成一个囧字？",
        "便宜货嘛！",
        "坑爹啊！我的脸变成这样也就算了\n可为啥我的手一长一短？",
        "便宜货嘛！",
        "退一万步说，手变成这样也就算了，\n可为什么我的的脚也跟手一样？",
        "别唧唧歪歪的，快滚去考试。",
    },
    {
        "...\n........\n...........",
        "尼玛，监考老师\n你这副残念的面孔事囧么回事？",
        "少年，不要害怕，我是一个好随和的人。",
        "我读书少，你表骗我，\n你一出场连背景音乐都变了。",
        "...\n........\n...........",
        "尼玛，为什么我得脸会变成一个囧字",
        "只此一款嘛！",
        "坑爹啊，我得脸这样也就算了\n，为何还是老湿你监考呢。",
        "只有我一个老湿啊！快去考试。",
    },
    {
        "...\n........\n...........",
        "尼玛，监考老师\n你这副残念的面孔事囧么回事？",
        "少年，不要害怕，我是一个好随和的人。",
        "我读书少，你表骗我，\n你一出场连背景音乐都变了。",
        "那是我的帅气把音乐都给激动了。",
        "........\n好吧，老湿赶快发卷考试吧。",
    },
    {
        "...\n........\n...........",
        "尼玛，监考老师\n你这副残念的面孔事囧么回事？",
        "少女，不要害怕，\n我是一个随和的人",
        "我读书少，你表骗我。\n你一出场连背景音乐都变了",
        "...\n........\n...........",
        "尼玛，为什么我的脸会变成一个囧字？",
        "只此一款嘛！",
        "坑爹啊，我的脸这样也就算了\n，为何还是老湿你监考呢。",
        "只有我一个老湿啊！快去考试",
    },
    {
        "...\n........\n...........",
        "老师，你那面孔\n居然能把音乐也改变耶？",
        "...\n........\n...........",
        "说好的都叫兽呢？",
        "...\n........\n...........",
        "老师你不会是哑巴吧？\n哑巴怎么教书的？",
        "别唧唧歪歪的，快滚去考试。",
    },
};

// Indexed by the clamped "sex", 0 to 3. The picture goes inside the character's head in the
// bubble, so the array must keep four entries.
const char* const kFigures[] = {"boy1_hp05.png", "boy2_hp05.png", "girl2_hp05.png", "girl1_hp05.png"};

}  // namespace

EndRegister::~EndRegister() = default;

// When create fails, the scene is still returned, but it is empty.
Scene* EndRegister::createScene()
{
    Scene* scene = Scene::create();
    if (EndRegister* layer = EndRegister::create()) {
        scene->addChild(layer);
    }
    return scene;
}

int EndRegister::chooseScript(int sex, int boyScore)
{
    // Sexes 1, 2 and 3 each have one script, whatever was paid.
    switch (sex) {
    case 1:
        return 2;
    case 2:
        return 3;
    case 3:
        return 4;
    // After init's clamp only "sex" 0 reaches here. A "boyScore" of 150 gives script 0, and 200
    // gives script 1.
    default:
        // A first boy figure paid for more than the second one's threshold
        // (possible only through looks bought after the result screen) keeps
        // the dearer of his two scripts.
        return boyScore <= 199 ? 0 : 1;
    }
}

bool EndRegister::init()
{
    if (!Layer::init()) {
        return false;
    }
    Director* director = Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const float w = size.width;
    const float h = size.height;

    UserDefault* store = UserDefault::getInstance();
    // The music depends on the stored "sound" flag, which is off by default.
    if (store->getBoolForKey("sound", false)) {
        CocosDenshion::SimpleAudioEngine::getInstance()->playBackgroundMusic("stage.mp3", true);
    }

    Sprite* background = Sprite::create("dhcj.png");
    background->setPosition(origin.x + w / 2, origin.y + h / 2);
    addChild(background, 0);
    Sprite* teacher = Sprite::create("teacher.png");
    teacher->setScale(0.6f);
    teacher->setPosition(w / 2 - 40, h / 2 - 5);
    addChild(teacher, 1);

    Sprite* bubble = Sprite::create("say.png");
    // The bubble sits 365 below the teacher. Its tag lets onTouchBegan find it again for the hit
    // test.
    bubble->setPosition(w / 2, teacher->getPositionY() - 365);
    addChild(bubble, 3, kBubbleTag);
    const Size bubbleSize = bubble->getContentSize();
    // The enter mark and the two heads are children of the bubble, so their positions are in
    // bubble coordinates.
    Sprite* enter = Sprite::create("enter.png");
    enter->setColor(Color3B::BLACK);
    enter->setPosition(bubbleSize.width - 60, bubbleSize.height / 2 - 100);
    bubble->addChild(enter);
    // Only one of the two heads is visible at a time. onTouchBegan switches between them by whose
    // line it is.
    _teacherHead = Sprite::create("head_teacher.png");
    _teacherHead->setPosition(bubbleSize.width / 2 - 240, bubbleSize.height + 60);
    bubble->addChild(_teacherHead);
    _studentHead = Sprite::create("head_man.png");
    _studentHead->setPosition(bubbleSize.width / 2 + 240, bubbleSize.height + 60);
    bubble->addChild(_studentHead);

    int sex = store->getIntegerForKey("sex", 0);
    // Out-of-range values fall back to 0, so kFigures and chooseScript are never indexed past
    // their ends.
    if (sex < 0 || sex > 3) {
        log("EndRegister: \"sex\" is %d, introducing the first boy figure", sex);
        sex = 0;
    }
    _script = chooseScript(sex, store->getIntegerForKey("boyScore", 0));
    _lineCount = static_cast<int>(kScripts[_script].size());
    _textLabel = ChoiceScreen::blackLabel(kScripts[_script][0], 30);

    _figure = Sprite::create(kFigures[sex]);
    const Size head = _studentHead->getContentSize();
    _figure->setPosition(head.width / 2, head.height / 2);
    _studentHead->addChild(_figure);
    // The character's head stays hidden until the first odd line.
    _studentHead->setVisible(false);

    _textLabel->setPosition(bubbleSize.width / 2, bubbleSize.height / 2);
    bubble->addChild(_textLabel);

    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = CC_CALLBACK_2(EndRegister::onTouchBegan, this);
    listener->onTouchMoved = CC_CALLBACK_2(EndRegister::onTouchMoved, this);
    listener->onTouchEnded = CC_CALLBACK_2(EndRegister::onTouchEnded, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool EndRegister::onTouchBegan(Touch* touch, Event*)
{
    Node* bubble = getChildByTag(kBubbleTag);
    if (!bubble) {
        return true;
    }
    const Size bubbleSize = bubble->getContentSize();
    // The hit area starts at the bubble's lower-left corner, taking its anchor as centred, and has
    // a fixed size of 634 by 293 rather than the picture's content size.
    const Rect area(bubble->getPositionX() - bubbleSize.width / 2, bubble->getPositionY() - bubbleSize.height / 2,
                    634, 293);
    if (!area.containsPoint(touch->getLocation())) {
        // A tap outside only marks itself, so onTouchEnded neither builds a cut-out nor advances
        // the line.
        _touchOutside = 1;
        return true;
    }
    _touchOutside = 0;
    // Any cut-out from the previous line goes at the start of the next tap, before the new line
    // appears.
    removeCutOut();

    // Once the last line has been shown, this tap leaves for the first question instead of showing
    // more.
    if (_lineIndex >= _lineCount) {
        if (Scene* firstQuestion = G01::createScene()) {
            Director::getInstance()->replaceScene(firstQuestion);
        }
        return true;
    }
    const bool characterSpeaks = _lineIndex % 2 == 1;
    _teacherHead->setVisible(!characterSpeaks);
    _studentHead->setVisible(characterSpeaks);
    _textLabel->setString(kScripts[_script][_lineIndex]);
    return true;
}

void EndRegister::onTouchMoved(Touch*, Event*) {}

void EndRegister::onTouchEnded(Touch*, Event*)
{
    if (_touchOutside) {
        return;
    }
    buildCutOut(_lineIndex);
    ++_lineIndex;
}

void EndRegister::buildCutOut(int line)
{
    // Only the cheap boy's script goes beyond the face.
    const bool faceOnly = line == 5 && (_script == 0 || _script == 1 || _script == 3);
    const bool wholeFigure = (line == 7 || line == 9) && _script == 0;
    if (!faceOnly && !wholeFigure) {
        return;
    }
    Director* director = Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    // The panel is a child of this layer at z 2, above the teacher but below the bubble at z 3.
    // Every part is a child of the panel, so removeCutOut clears the whole cut-out with one
    // removal.
    _gagPanel = Sprite::create("cj.png");
    _gagPanel->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    addChild(_gagPanel, 2);
    const Size panel = _gagPanel->getContentSize();

    if (faceOnly) {
        _gagBody = Sprite::create(_script == 3 ? "head_girl.png" : "heads_man.png");
        _gagBody->setPosition(panel.width / 2, panel.height / 2 - 80);
        _gagPanel->addChild(_gagBody);
        return;
    }

    _gagBody = Sprite::create("body.png");
    _gagBody->setPosition(panel.width / 2, panel.height / 2 + (line == 7 ? -150 : 50));
    _gagPanel->addChild(_gagBody, 2);
    const Vec2 body = _gagBody->getPosition();

    // Parts are placed relative to the body's position, so moving the body moves the whole figure.
    auto addPart = [this, body](const char* picture, const Vec2& offset, float rotation, int z) {
        Sprite* part = Sprite::create(picture);
        part->setPosition(body + offset);
        part->setRotation(rotation);
        _gagPanel->addChild(part, z);
        return part;
    };
    _gagHead = addPart("heads_man.png", Vec2(-10, 260), 0, 3);
    _rightHand = addPart("hand_right.png", Vec2(120, -30), -25, 0);
    _shortRightHand = addPart("hand_right_short.png", Vec2(-98, -10), 25, 0);
    if (line == 9) {
        _rightFoot = addPart("hand_right.png", Vec2(70, -180), 0, 0);
        _leftFoot = addPart("hand_left.png", Vec2(-68, -180), 0, 0);
    }
}

void EndRegister::removeCutOut()
{
    if (!_gagPanel) {
        return;
    }
    // The part pointers are cleared together with the panel. With _gagPanel null, a repeated call
    // returns at once.
    _gagPanel->removeFromParentAndCleanup(true);
    _gagPanel = nullptr;
    _gagHead = nullptr;
    _gagBody = nullptr;
    _rightHand = nullptr;
    _shortRightHand = nullptr;
    _rightFoot = nullptr;
    _leftFoot = nullptr;
}
