/*
 * Shows the ending screen. The constructor caches the visible size and origin, and init lays out a
 * background, the ending picture and two buttons. onButton tells the buttons apart by tag: one
 * shares text, the other replaces this scene with a new menu scene.
 */
#include "screens/WinScene.h"

#include "Base.h"
#include "SimpleAudioEngine.h"
#include "screens/MenuScene.h"

USING_NS_CC;

WinScene::WinScene() {
    Director* director = Director::getInstance();
    _visibleSize = director->getVisibleSize();
    _visibleOrigin = director->getVisibleOrigin();
}

WinScene::~WinScene() = default;

Scene* WinScene::createScene() {
    WinScene* layer = WinScene::create();
    // create yields null when init fails, and the wrapping scene is then never built.
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

bool WinScene::init() {
    if (!Layer::init()) return false;
    const float w = _visibleSize.width;
    const float h = _visibleSize.height;

    // The music plays only when the stored sound flag is set; a missing key counts as off.
    if (UserDefault::getInstance()->getBoolForKey("sound", false)) {
        CocosDenshion::SimpleAudioEngine::getInstance()->playBackgroundMusic("Win.mp3", true);
    }

    Sprite* background = Sprite::create("bg1.png");
    background->setPosition(_visibleOrigin.x + w / 2, _visibleOrigin.y + h / 2);
    addChild(background, 0);

    Sprite* ending = Sprite::create("game_.png");
    // Unlike the background, this picture is not shifted by the visible origin.
    ending->setPosition(w / 2, h / 2);
    addChild(ending, 1);

    MenuItem* share = MenuItemImage::create("dianming.png", "dianming2.png", CC_CALLBACK_1(WinScene::onButton, this));
    share->setTag(kShareTag);
    share->setPosition(w / 2 + 120, 0.32f * h);
    MenuItem* home = MenuItemImage::create("zhuye.png", "zhuye2.png", CC_CALLBACK_1(WinScene::onButton, this));
    home->setTag(kHomeTag);
    home->setPosition(w / 2 + 120, 0.18f * h);
    // With the menu at zero, item positions are layer coordinates. On a 640 by 1136 visible area,
    // share sits at (440, 363.5) and home at (440, 204.5).
    Menu* menu = Menu::create(share, home, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 3);
    return true;
}

void WinScene::onButton(Ref* sender) {
    Node* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    if (item->getTag() == kShareTag) {
        log("WeChat");
        Base::sharePlainText();
    } else if (item->getTag() == kHomeTag) {
        // The menu starts its own music.
        if (Scene* menu = MenuScene::create()) Director::getInstance()->replaceScene(menu);
    }
}
