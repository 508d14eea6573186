/*
 * Game-over screen with a revive offer. initWithLevel draws the screen with its restart and home
 * buttons disabled and schedules showReviveDialog 0.2 s later. Either that dialog being closed or
 * review mode skipping it is what enables the buttons. While on screen, the layer is published
 * through s_current and registered with PlatformUtil, along with a callback that runs restartLevel
 * to rebuild the lost level by its id. onButton dispatches every button of the screen and the
 * dialog by tag.
 */
#include "screens/GameOver.h"

#include "Base.h"
#include "GameConfig.h"
#include "PlatformUtil.h"
#include "SimpleAudioEngine.h"
#include "levels/PlayOrder.h"
#include "screens/MenuScene.h"

USING_NS_CC;

namespace {

// Set in onEnter and cleared in onExit and the destructor, so getCurrent returns null once the
// layer has left the screen.
GameOver* s_current = nullptr;

bool soundOn() { return UserDefault::getInstance()->getBoolForKey("sound", false); }

}  // namespace

GameOver* GameOver::create(int levelId) {
    // std::nothrow turns a failed allocation into null. That case falls through to deleting a null
    // pointer and returning null.
    GameOver* layer = new (std::nothrow) GameOver();
    if (layer && layer->initWithLevel(levelId)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Scene* GameOver::createScene(int levelId) {
    GameOver* layer = create(levelId);
    if (!layer) return nullptr;
    Scene* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

GameOver* GameOver::getCurrent() { return s_current; }

GameOver::~GameOver() {
    // The shared pointer is cleared only if it still points here, so a newer game-over layer stays
    // current.
    if (s_current == this) s_current = nullptr;
    PlatformUtil::clearGameOverOnScreen(this);
}

void GameOver::onEnter() {
    Layer::onEnter();
    s_current = this;
    // The callback checks s_current again, so a call that arrives after this layer left the screen
    // does nothing.
    PlatformUtil::setGameOverOnScreen(this, [this] {
        if (s_current == this) restartLevel();
    });
}

void GameOver::onExit() {
    Layer::onExit();
    s_current = nullptr;
    PlatformUtil::clearGameOverOnScreen(this);
}

Label* GameOver::createWrappedLabel(const std::string& text, const std::string& font, float fontSize, float spacing,
                                    float lineGap, float lineWidth) {
    return Base::createWrappedLabel(text, font, fontSize, spacing, lineGap, lineWidth);
}

bool GameOver::initWithLevel(int levelId) {
    if (!Layer::init()) return false;
    Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const float w = visible.width;
    const float h = visible.height;

    Sprite* background = Sprite::create("overbg.png");
    background->setPosition(origin.x + w / 2, origin.y + h / 2);
    addChild(background, 0);

    Sprite* title = Sprite::create("gameover.png");
    title->setPosition(w / 2, h / 2 + 180);
    addChild(title, 1);

    const int sex = UserDefault::getInstance()->getIntegerForKey("sex", 0);
    log("%d", sex);
    // "sex" 2 and 3 show the girl picture; any other value, including a missing one, shows the
    // boy.
    _figure = Sprite::create(sex == 2 || sex == 3 ? "gameover_girl.png" : "gameover_boy.png");
    _figure->setPosition(title->getPositionX(), title->getPositionY() - 240);
    addChild(_figure, 0);

    if (soundOn()) CocosDenshion::SimpleAudioEngine::getInstance()->playBackgroundMusic("GameOver.mp3", true);

    _restartItem = MenuItemImage::create("restar.png", "restar2.png", CC_CALLBACK_1(GameOver::onButton, this));
    _restartItem->setPosition(origin.x + w / 2 - 150, origin.y + h / 8);
    // Both buttons stay disabled until enableButtons, so nothing can leave the screen before the
    // revive offer has been shown or skipped.
    _restartItem->setEnabled(false);
    _restartItem->setTag(kRestartTag);
    _homeItem = MenuItemImage::create("zhuye.png", "zhuye2.png", CC_CALLBACK_1(GameOver::onButton, this));
    _homeItem->setPosition(origin.x + w / 2 + 150, origin.y + h / 8);
    _homeItem->setEnabled(false);
    _homeItem->setTag(kHomeTag);
    Menu* menu = Menu::create(_restartItem, _homeItem, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu);

    // _levelId is stored right after this call, still before the delayed dialog can run.
    scheduleOnce(schedule_selector(GameOver::showReviveDialog), 0.2f);
    _levelId = levelId;
    return true;
}

void GameOver::enableButtons() {
    _restartItem->setEnabled(true);
    _homeItem->setEnabled(true);
}

void GameOver::showReviveDialog(float /*dt*/) {
    // In review mode no revive is offered, and the buttons are enabled at once.
    if (GameConfig::getInstance()->isInReview()) {
        enableButtons();
        return;
    }
    // This flag makes onButton ignore restart and home while the dialog is up.
    _reviveDialogOpen = true;
    const Size visible = Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const float h = visible.height;

    _dialogFrame = Sprite::create("tishikuang.png");
    _dialogFrame->setPosition(w / 2, h / 2);
    addChild(_dialogFrame, 5);

    _dialogTitle = Label::createWithSystemFont("复活", Base::kFont, 40);
    _dialogTitle->setColor(Color3B::BLACK);
    _dialogTitle->setPosition(w / 2, h / 2 + 200);
    addChild(_dialogTitle, 5);

    _dialogText = createWrappedLabel("你已经被凶残的老湿打得屁滚尿流体无完肤了,现在，你有一次复活的机会！", Base::kFont, 30,
                                     0, -15, 360);
    _dialogText->setColor(Color3B::BLACK);
    _dialogText->setPosition(w / 2 - 150, h / 2 + 150);
    addChild(_dialogText, 5);

    MenuItem* close = MenuItemImage::create("closeX.png", "closeX.png", CC_CALLBACK_1(GameOver::onButton, this));
    close->setTag(kCloseTag);
    close->setPosition(w / 2 + 160, h / 2 + 200);
    MenuItem* revive =
        MenuItemImage::create("fuhuo_ios_1.png", "fuhuo_ios_2.png", CC_CALLBACK_1(GameOver::onButton, this));
    revive->setTag(kReviveTag);
    revive->setPosition(w / 2, h / 2 - 100);
    _dialogMenu = Menu::create(close, revive, nullptr);
    _dialogMenu->setPosition(Vec2::ZERO);
    addChild(_dialogMenu, 6);

    // The dim layer at z 4 lies over the screen and under the dialog parts at z 5 and 6.
    _dimLayer = LayerColor::create(Color4B(0, 0, 0, 150));
    _dimLayer->setPosition(Vec2::ZERO);
    addChild(_dimLayer, 4);
}

void GameOver::closeReviveDialog() {
    _reviveDialogOpen = false;
    enableButtons();
    // The dim layer is hidden, not removed. The dialog nodes are removed and their pointers
    // cleared, so a second close does no harm to them.
    if (_dimLayer) _dimLayer->setVisible(false);
    for (Node* node : {static_cast<Node*>(_dialogTitle), static_cast<Node*>(_dialogText),
                       static_cast<Node*>(_dialogFrame), static_cast<Node*>(_dialogMenu)}) {
        if (node) node->removeFromParent();
    }
    _dialogTitle = nullptr;
    _dialogText = nullptr;
    _dialogFrame = nullptr;
    _dialogMenu = nullptr;
}

void GameOver::onButton(Ref* sender) {
    Node* item = dynamic_cast<Node*>(sender);
    if (!item) return;
    switch (item->getTag()) {
    case kRestartTag:
        // Restart begins the run again from the first question. The lost level is rebuilt only
        // through restartLevel.
        if (_reviveDialogOpen) return;
        if (Scene* first = PlayOrder::createScene("G01")) Director::getInstance()->replaceScene(first);
        break;
    case kHomeTag:
        if (_reviveDialogOpen) return;
        // The music is stopped before going to the home menu.
        CocosDenshion::SimpleAudioEngine::getInstance()->stopBackgroundMusic();
        if (Scene* menu = MenuScene::create()) Director::getInstance()->replaceScene(menu);
        break;
    case kCloseTag:
        closeReviveDialog();
        break;
    case kReviveTag:
        // The dialog stays open after the share request. Any revival comes later through
        // restartLevel.
        Base::shareHelpRequest();
        log("复活");
        break;
    default:
        break;
    }
}

void GameOver::restartLevel() {
    // Only ids 1 to 50 are rebuilt. For example, id 0, the default, changes no scene, although the
    // answer music still starts when sound is on.
    if (_levelId >= 1 && _levelId <= 50) {
        if (Scene* level = PlayOrder::createSceneForLevelId(_levelId)) Director::getInstance()->replaceScene(level);
    }
    if (soundOn()) CocosDenshion::SimpleAudioEngine::getInstance()->playBackgroundMusic("AnswerBg.mp3", true);
}
