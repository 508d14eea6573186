/*
 * Runs the settings screen: a speaker that toggles background music, a credits window, a feedback
 * button and a way back to the home screen. The sound setting lives in UserDefault under "sound"
 * and is false when unset. The speaker picture, the music and the stored value flip together on a
 * touch of the speaker. The menu buttons share one callback, onButton, which dispatches on tags.
 * The credits window and its close button are built hidden and are shown or hidden together by
 * showCredits.
 */
#include "screens/SetScene.h"

#include "PlatformUtil.h"
#include "SimpleAudioEngine.h"
#include "screens/MenuScene.h"

USING_NS_CC;

namespace {

const char* const kLabelFont = "SentyMARUKO-Elementary";
const char* const kFooterFont = "宋体";
const char* const kSoundKey = "sound";

// The speaker answers only on its loudspeaker, not the whole picture.
const float kSpeakerHitWidth = 104;
const float kSpeakerHitHeight = 108;

Label* makeCentredLabel(const char* text, const char* font, float size, const Color3B& color, const Vec2& position)
{
    // Size::ZERO gives no wrap box, so a multi-line text's lines are centred on one another.
    Label* label = Label::createWithSystemFont(text, font, size, Size::ZERO, TextHAlignment::CENTER);
    label->setColor(color);
    label->setPosition(position);
    return label;
}

}  // namespace

SetScene::~SetScene() = default;

bool SetScene::init()
{
    if (!Scene::init()) {
        return false;
    }
    Director* director = Director::getInstance();
    const Size visibleSize = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    _background = Sprite::create("bg1.png");
    _background->setPosition(Vec2(origin.x + w / 2, origin.y + h / 2));
    addChild(_background, 0);

    Sprite* school = Sprite::create("bg_school.png");
    school->setPosition(Vec2(w / 2, h / 2 - 140));
    addChild(school);

    Sprite* cloud = Sprite::create("cloud.png");
    cloud->setPosition(Vec2(w / 2 - 20, h - 220));
    addChild(cloud);

    // Must come before the buttons, which are placed from the speaker: credits 130 below it,
    // feedback 120 below credits.
    addSpeaker(UserDefault::getInstance()->getBoolForKey(kSoundKey, false));

    const ccMenuCallback callback = CC_CALLBACK_1(SetScene::onButton, this);
    MenuItemImage* credits = MenuItemImage::create("tuandui.png", "tuandui2.png", callback);
    credits->setTag(kCreditsTag);
    credits->setPosition(Vec2(_speaker->getPositionX(), _speaker->getPositionY() - 130));

    _feedbackButton = MenuItemImage::create("fankui.png", "fankui2.png", callback);
    _feedbackButton->setTag(kFeedbackTag);
    _feedbackButton->setPosition(Vec2(credits->getPositionX(), credits->getPositionY() - 120));

    MenuItemImage* back = MenuItemImage::create("back_btn.png", "back_btn@2.png", callback);
    back->setTag(kBackTag);
    back->setPosition(Vec2(w / 7, h / 13));

    Label* footer = Label::createWithSystemFont("找攻略,请关注微信公众号：", kFooterFont, 27, Size::ZERO,
                                                TextHAlignment::CENTER, TextVAlignment::TOP);
    footer->setColor(Color3B::BLACK);
    footer->setPosition(Vec2(w / 2 - 45, 0.135f * h));
    addChild(footer);
    Label* account = Label::createWithSystemFont("旋梦游戏", kFooterFont, 27, Size::ZERO, TextHAlignment::CENTER,
                                                 TextVAlignment::TOP);
    account->setColor(Color3B::RED);
    account->setPosition(Vec2(footer->getPositionX() + 205, 0.135f * h));
    addChild(account);

    // At z 5, above the menus at z 1, and hidden until credits is pressed.
    _creditsWindow = Sprite::create("chuangkou.png");
    _creditsWindow->setPosition(Vec2(w / 2, h / 2));
    _creditsWindow->setVisible(false);
    addChild(_creditsWindow, 5);
    buildCredits();

    // Given a menu of its own at z 6 so it sits above the window; the button is 225 right of and
    // 320 above the window's centre.
    _creditsClose = MenuItemImage::create("guanbi.png", "guanbi.png", callback);
    _creditsClose->setTag(kCreditsCloseTag);
    _creditsClose->setPosition(Vec2(_creditsWindow->getPositionX() + 225, _creditsWindow->getPositionY() + 320));
    _creditsClose->setVisible(false);
    Menu* closeMenu = Menu::create(_creditsClose, nullptr);
    closeMenu->setPosition(Vec2::ZERO);
    addChild(closeMenu, 6);

    Menu* menu = Menu::create(back, _feedbackButton, credits, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);

    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = CC_CALLBACK_2(SetScene::onTouchBegan, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void SetScene::addSpeaker(bool soundOn)
{
    const Size visibleSize = Director::getInstance()->getVisibleSize();
    // yl.png when sound is on and jy.png when off; _speaker always points at the current picture,
    // which onTouchBegan reads.
    _speaker = Sprite::create(soundOn ? "yl.png" : "jy.png");
    _speaker->setTag(kSpeakerTag);
    _speaker->setPosition(Vec2(visibleSize.width / 2, visibleSize.height / 2 - 80));
    addChild(_speaker, 1);
}

void SetScene::buildCredits()
{
    const Size size = _creditsWindow->getContentSize();
    const float cw = size.width;
    const float ch = size.height;

    _creditsWindow->addChild(makeCentredLabel("制作团队", kLabelFont, 48, Color3B::WHITE, Vec2(cw / 2, ch - 50)));
    _creditsWindow->addChild(makeCentredLabel("制作人:小甲\n策划:小乙\n程序:小丙\n美工:小丁 小戊", kLabelFont, 36,
                                              Color3B::WHITE, Vec2(cw / 2, ch / 2 + 80)));

    Sprite* logo = Sprite::create("logo.png");
    logo->setPosition(Vec2(cw / 2, ch / 2 - 155));
    _creditsWindow->addChild(logo);
    _creditsWindow->addChild(makeCentredLabel("谢谢你陪我们一起坑！", kLabelFont, 36, Color3B::BLACK,
                                              Vec2(logo->getPositionX(), logo->getPositionY() - 105)));
}

void SetScene::showCredits(bool shown)
{
    // While the window is up, feedback is disabled; back and credits stay live.
    _feedbackButton->setEnabled(!shown);
    _creditsWindow->setVisible(shown);
    _creditsClose->setVisible(shown);
}

void SetScene::onButton(Ref* sender)
{
    Node* button = dynamic_cast<Node*>(sender);
    if (!button) {
        return;
    }
    switch (button->getTag()) {
    case kCreditsTag:
        showCredits(true);
        break;
    case kCreditsCloseTag:
        showCredits(false);
        break;
    case kFeedbackTag:
        PlatformUtil::getInstance()->showFeedback();
        break;
    case kBackTag:
        Director::getInstance()->replaceScene(MenuScene::create());
        break;
    default:
        break;
    }
}

bool SetScene::onTouchBegan(Touch* touch, Event* /*event*/)
{
    const Size pictureSize = _speaker->getContentSize();
    // The hit area starts at the picture's bottom-left corner, found from its centre position
    // under the default centred anchor, and spans 104×108 from there.
    const Vec2 corner = _speaker->getPosition() - Vec2(pictureSize.width / 2, pictureSize.height / 2);
    const Rect hitArea(corner.x, corner.y, kSpeakerHitWidth, kSpeakerHitHeight);
    if (!hitArea.containsPoint(touch->getLocation())) {
        // A touch elsewhere is still claimed, and with swallowing on it reaches no lower-priority
        // listener.
        return true;
    }

    UserDefault* store = UserDefault::getInstance();
    CocosDenshion::SimpleAudioEngine* audio = CocosDenshion::SimpleAudioEngine::getInstance();
    const bool soundOn = store->getBoolForKey(kSoundKey, false);
    // The picture is replaced through addSpeaker so it shows the new state.
    _speaker->removeFromParentAndCleanup(true);
    addSpeaker(!soundOn);
    // Turning sound off pauses the music; turning it on starts MainBg.mp3 once, without looping.
    if (soundOn) {
        audio->pauseBackgroundMusic();
    } else {
        audio->playBackgroundMusic("MainBg.mp3", false);
    }
    store->setBoolForKey(kSoundKey, !soundOn);
    // Flushed at once so the choice is written to storage straight away.
    store->flush();
    return true;
}
