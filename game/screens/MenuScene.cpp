/*
 * Main menu, built as a scene of its own. initUI draws the layered background and the six buttons
 * in one menu. At most once per run it also shows the home-page notice from the online "notice"
 * parameter. onButton dispatches by tag: start goes to the questions or to character creation
 * depending on review mode. The other buttons open settings, a share, more games, the offer wall
 * or the guide. Review mode also hides the guide, coin and discover buttons.
 */
#include "screens/MenuScene.h"

#include <string>
#include <vector>

#include "GameConfig.h"
#include "PlatformUtil.h"
#include "SimpleAudioEngine.h"
#include "levels/G01.h"
#include "screens/AnswerScene.h"
#include "screens/MainPageAd.h"
#include "screens/SetScene.h"
#include "splitString.h"

USING_NS_CC;

namespace {

// The notice pop-up shows at most once per run, however often the player
// comes back to the menu.
bool s_noticeShown = false;

const int kPlainShareId = 30061;

MenuItemImage* makeButton(const char* normal, const char* pressed, int tag, const Vec2& position,
                          const ccMenuCallback& callback)
{
    MenuItemImage* button = MenuItemImage::create(normal, pressed, callback);
    button->setTag(tag);
    button->setPosition(position);
    return button;
}

}  // namespace

MenuScene::~MenuScene() = default;

bool MenuScene::init()
{
    if (!Scene::init()) {
        return false;
    }
    initUI();
    return true;
}

void MenuScene::initUI()
{
    log("MenuScene::initUI");
    if (UserDefault::getInstance()->getBoolForKey("sound", false)) {
        CocosDenshion::SimpleAudioEngine::getInstance()->playBackgroundMusic("MainBg.mp3", true);
    }

    Director* director = Director::getInstance();
    const Size visibleSize = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const float w = visibleSize.width;
    const float h = visibleSize.height;

    struct Picture {
        const char* file;
        Vec2 position;
    };
    const Picture pictures[] = {
        {"bg1.png", Vec2(w / 2, h / 2)},
        {"bg_wenli.png", Vec2(w / 2, h / 2)},
        {"bg_school.png", Vec2(w / 2, h / 2 - 483)},
        {"cloud.png", Vec2(w / 2 - 217, h / 2 + 188)},
        {"sun.png", Vec2(w / 2 + 79, h / 2 + 355)},
        {"game name.png", Vec2(w / 2, h / 2 + 251)},
    };
    for (const Picture& picture : pictures) {
        Sprite* sprite = Sprite::create(picture.file);
        sprite->setPosition(picture.position);
        addChild(sprite, 0);
        // _background keeps the first picture, bg1.png. The others are drawn over it in array
        // order at the same z.
        if (!_background) {
            _background = sprite;
        }
    }

    const ccMenuCallback callback = CC_CALLBACK_1(MenuScene::onButton, this);
    const Vec2 startPosition(origin.x + w / 2, origin.y + h / 2 - 80);
    MenuItemImage* start = makeButton("ks.png", "ks2.png", kStartTag, startPosition, callback);
    MenuItemImage* settings =
        makeButton("sz.png", "sz2.png", kSettingsTag, Vec2(origin.x + w / 2, startPosition.y - 110), callback);
    MenuItemImage* discover =
        makeButton("faxian1.png", "faxian2.png", kDiscoverTag, Vec2(w - 73, h - 140), callback);
    _shareButton = makeButton("wx.png", "wx2.png", kShareTag, Vec2(w / 2, h / 15), callback);
    MenuItemImage* coins = makeButton("jb.png", "jb2.png", kCoinsTag, Vec2(w / 2 + 200, h / 15), callback);
    MenuItemImage* guide =
        makeButton("gonglue.png", "gonglue2.png", kGuideTag, Vec2(w / 2 - 200, h / 15), callback);

    Menu* menu = Menu::create(start, settings, _shareButton, coins, guide, discover, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu);

    GameConfig* config = GameConfig::getInstance();
    // The notice needs three things: the loaded flag that MainPageAd sets on close and clears on
    // click, no review mode, and no earlier showing in this run.
    if (config->getLoadedMainPageAd() && !config->isInReview() && !s_noticeShown) {
        showNotice();
    }

    if (config->isInReview()) {
        guide->setVisible(false);
        coins->setVisible(false);
        discover->setVisible(false);
    }
}

void MenuScene::showNotice()
{
    const std::string notice = GameConfig::getInstance()->getOnlineParam("notice", GameConfig::defaultNotice());
    // The fields are version, title, text and link. For example, "3|Hi|Text|url" gives version 3
    // and a pop-up titled "Hi". Fields after the fourth are ignored.
    const std::vector<std::string> fields = splitString(notice, '|');
    // A notice with a field missing has nothing sensible to show: leave it
    // pending, a corrected one may come with the next run.
    if (fields.size() < 4) {
        log("menu: the notice \"%s\" has %d fields instead of 4, not shown", escapeForLog(notice).c_str(),
            static_cast<int>(fields.size()));
        return;
    }
    // The flag is set before the pop-up is built, so a failed build is not retried in this run.
    s_noticeShown = true;
    // The version is stored even if the pop-up then fails to build.
    GameConfig::getInstance()->setMainPageAdVersion(clampedAtoi(fields[0].c_str()));

    MainPageAd* popup = MainPageAd::create();
    if (!popup) {
        log("menu: the notice pop-up could not be built");
        return;
    }
    popup->setContent(fields[1].c_str(), fields[2].c_str(), fields[3].c_str());
    // The pop-up is added after the menu, so it is drawn above it.
    addChild(popup);
}

void MenuScene::onButton(Ref* sender)
{
    Node* button = dynamic_cast<Node*>(sender);
    if (!button) {
        return;
    }
    switch (button->getTag()) {
    case kStartTag: {
        // In review the player goes straight to the questions; otherwise a
        // run starts with creating the character.
        Scene* next = GameConfig::getInstance()->isInReview() ? G01::createScene() : AnswerScene::create();
        if (next) {
            Director::getInstance()->replaceScene(next);
        } else {
            log("menu: the next screen could not be built, staying on the menu");
        }
        break;
    }
    case kSettingsTag:
        Director::getInstance()->replaceScene(SetScene::create());
        break;
    case kShareTag: {
        GameConfig* config = GameConfig::getInstance();
        std::string text;
        // One of three share texts is picked at random. Each is an online parameter with a
        // built-in default.
        switch (rand() % 3) {
        case 2:
            text = config->getOnlineParam("share_cn_show_win", "旋梦问答，谁敢来挑战自己的节操？");
            break;
        case 1:
            text = config->getOnlineParam("share_cn_help", "史上最坑爹的问答题，大家一起来掉节操吧！！！");
            break;
        default:
            text = config->getOnlineParam("share_cn_home", "“旋梦问答”我的节操剩余值为5");
            break;
        }
        std::string image;
        PlatformUtil::getInstance()->share(kPlainShareId, text, &image);
        break;
    }
    case kDiscoverTag:
        log("发现");
        PlatformUtil::getInstance()->showMoreGames();
        break;
    case kCoinsTag:
        openRandomOfferWall();
        log("free");
        break;
    case kGuideTag:
        PlatformUtil::getInstance()->openCaptureApp();
        log("在线攻略");
        break;
    default:
        break;
    }
}
