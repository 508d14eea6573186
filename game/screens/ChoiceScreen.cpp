/*
 * A layer for one step of character creation that sells or grants choices. A caller sets the
 * options (tag, price, sex, z order) and a factory for the next screen. makeOptionColumn and
 * addOptionMenu lay out buttons whose taps reach onChoice. A free option stores its sex and
 * replaces the layer's content with the next screen. A paid option either opens a balance dialog
 * or pays, storing sex, coins and score in one batch, and the blocked counter shuts out further
 * choices after a handover or while the dialog is open.
 */
#include "screens/ChoiceScreen.h"

#include "GameConfig.h"
#include "PlatformUtil.h"

USING_NS_CC;

const char* const ChoiceScreen::kFont = "SentyMARUKO-Elementary";

Label* ChoiceScreen::blackLabel(const std::string& text, float fontSize)
{
    Label* label = Label::createWithSystemFont(text, kFont, fontSize, Size::ZERO, TextHAlignment::CENTER,
                                               TextVAlignment::TOP);
    label->setColor(Color3B::BLACK);
    return label;
}

void ChoiceScreen::addCoinDisplay(Node* parent)
{
    const Size size = Director::getInstance()->getVisibleSize();
    Sprite* coin = Sprite::create("money.png");
    coin->setPosition(size.width / 2 - 150, 0.15f * size.height);
    parent->addChild(coin, 2);

    // The balance is read only once, so the label does not follow later changes.
    const int coins = GameConfig::getInstance()->getLeftCoins();
    Label* balance = blackLabel(__String::createWithFormat("%d", coins)->getCString(), 36);
    balance->setPosition(coin->getPositionX() + 30, coin->getPositionY() - 5);
    parent->addChild(balance, 3);
}

void ChoiceScreen::raiseScore(int price)
{
    UserDefault* store = UserDefault::getInstance();
    const int sex = store->getIntegerForKey("sex", 0);
    const char* key = nullptr;
    // A sex of 0 or 1 scores boyScore and 2 or 3 scores girlScore; any other stored value raises
    // nothing.
    if (sex == 0 || sex == 1) {
        key = "boyScore";
    } else if (sex == 2 || sex == 3) {
        key = "girlScore";
    } else {
        log("creation: \"sex\" is %d, no score raised", sex);
        return;
    }
    // The stored score, 0 when missing, grows by the price through saturatedAdd and is flushed at
    // once.
    store->setIntegerForKey(key, saturatedAdd(store->getIntegerForKey(key, 0), price));
    store->flush();
}

bool ChoiceScreen::init()
{
    if (!Layer::init()) {
        return false;
    }
    Director* director = Director::getInstance();
    // The layout helpers read these two values, so init must run before addPaper, makeOptionColumn
    // or showBalanceDialog.
    visibleSize = director->getVisibleSize();
    visibleOrigin = director->getVisibleOrigin();
    return true;
}

void ChoiceScreen::setOptions(std::vector<Option> options, std::function<Node*()> next)
{
    _options = std::move(options);
    _next = std::move(next);
}

Sprite* ChoiceScreen::addPaper()
{
    Sprite* paper = Sprite::create("zhi.png");
    paper->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    addChild(paper, 1);
    return paper;
}

Label* ChoiceScreen::addPrompt(const std::string& text, const Vec2& position)
{
    Label* prompt = blackLabel(text, 60);
    prompt->setPosition(position);
    addChild(prompt, 2);
    return prompt;
}

MenuItem* ChoiceScreen::asOption(MenuItem* item, int tag, const Vec2& position)
{
    item->setTag(tag);
    item->setPosition(position);
    item->setCallback(CC_CALLBACK_1(ChoiceScreen::onChoice, this));
    return item;
}

Label* ChoiceScreen::addButtonLabel(Node* button, const std::string& text, float fontSize, const Vec2& position,
                                    int zOrder)
{
    Label* label = blackLabel(text, fontSize);
    label->setPosition(position);
    button->addChild(label, zOrder);
    return label;
}

MenuItem* ChoiceScreen::makeOptionButton(int tag, const std::string& text, const Vec2& position, bool spriteItem,
                                         Label** label)
{
    MenuItem* button = nullptr;
    if (spriteItem) {
        button = MenuItemSprite::create(Sprite::create("button_orange.png"), Sprite::create("button_anxia.png"));
    } else {
        button = MenuItemImage::create("button_orange.png", "button_anxia.png");
    }
    asOption(button, tag, position);
    const Size size = button->getContentSize();
    // The text sits 10 above the button's centre at size 37; when label is given, it receives this
    // label for later edits.
    Label* buttonLabel = addButtonLabel(button, text, 37, Vec2(size.width / 2, size.height / 2 + 10));
    if (label) {
        *label = buttonLabel;
    }
    return button;
}

Vector<MenuItem*> ChoiceScreen::makeOptionColumn(const std::vector<std::string>& labels, const Vec2& prompt,
                                                 bool spriteItems)
{
    Vector<MenuItem*> items;
    for (size_t i = 0; i < labels.size(); ++i) {
        // The first button sits 120 below the prompt and each next one 115 lower: a prompt at y
        // 900 puts the buttons at 780, 665 and 550, with tags 1, 2 and 3.
        const Vec2 position(visibleSize.width / 2, prompt.y - 120 - 115 * static_cast<float>(i));
        items.pushBack(makeOptionButton(static_cast<int>(i) + 1, labels[i], position, spriteItems));
    }
    return items;
}

Menu* ChoiceScreen::addOptionMenu(const Vector<MenuItem*>& items, int zOrder)
{
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, zOrder);
    return menu;
}

void ChoiceScreen::onChoice(Ref* sender)
{
    // Any nonzero count ignores taps, which holds after a handover or while the balance dialog is
    // open.
    if (blocked != 0) {
        return;
    }
    Node* item = dynamic_cast<Node*>(sender);
    if (!item) {
        return;
    }
    // The first option whose tag matches the item decides; a tag that no option has does nothing.
    for (const Option& option : _options) {
        if (option.tag != item->getTag()) {
            continue;
        }
        if (option.price > 0) {
            payOrShowBalance(GameConfig::getInstance()->getLeftCoins(), option);
        } else {
            writeSex(option);
            // A free option hands over at its own z order and then blocks later taps, even when
            // the next screen could not be built.
            handOver(option.freeZ);
            ++blocked;
        }
        return;
    }
}

void ChoiceScreen::payOrShowBalance(int balance, const Option& option)
{
    // A balance equal to the price is enough to pay.
    if (balance < option.price) {
        showBalanceDialog(balance);
        return;
    }
    pay(option);
}

void ChoiceScreen::pay(const Option& option)
{
    // The coins and what they buy reach the disk in one write: a stop in
    // between can never take the price without the score.
    UserDefault* store = UserDefault::getInstance();
    store->beginBatch();
    writeSex(option);
    PlatformUtil::getInstance()->addCoins(-option.price);
    // The next screen is built before the score grows: the result screen
    // chooses its figure without the price of the looks bought just before.
    handOver(kPaidZOrder);
    ++blocked;
    // Options without a sex are purchases that raise the score by their price; options with a sex
    // only set it.
    if (option.sex < 0) {
        raiseScore(option.price);
    }
    store->endBatch();
}

void ChoiceScreen::writeSex(const Option& option)
{
    if (option.sex < 0) {
        return;
    }
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey("sex", option.sex);
    store->flush();
}

void ChoiceScreen::handOver(int zOrder)
{
    // Every child is removed, the option menu and any balance dialog included; balanceFrame is
    // cleared because its node was among them.
    removeAllChildrenWithCleanup(true);
    balanceFrame = nullptr;
    Node* next = _next ? _next() : nullptr;
    // Without a factory, or when the factory returns null, the layer stays empty.
    if (!next) {
        log("creation: the next screen could not be built");
        return;
    }
    addChild(next, zOrder);
}

void ChoiceScreen::showBalanceDialog(int balance)
{
    balanceFrame = Sprite::create("kuang.png");
    balanceFrame->setPosition(visibleOrigin.x + visibleSize.width / 2, visibleOrigin.y + visibleSize.height / 2);
    // At z 7 the dialog sits above the paper at z 1 and the prompt at z 2.
    addChild(balanceFrame, 7);
    const Size frame = balanceFrame->getContentSize();

    MenuItemImage* close =
        MenuItemImage::create("btn_X.png", "btn_X.png", CC_CALLBACK_1(ChoiceScreen::onBalanceClose, this));
    close->setScale(1.3f);
    close->setPosition(frame.width / 2 + 220, frame.height - 160);

    MenuItemImage* getCoins =
        MenuItemImage::create("btn_tick.png", "btn_tick1.png", CC_CALLBACK_1(ChoiceScreen::onGetCoins, this));
    getCoins->setScale(1.7f);
    getCoins->setPosition(frame.width / 2, frame.height / 2 - 180);
    const Size button = getCoins->getContentSize();
    Label* getCoinsLabel = blackLabel("领取金币", 20);
    getCoinsLabel->setPosition(button.width / 2, button.height / 2 + 5);
    getCoins->addChild(getCoinsLabel);

    Menu* menu = Menu::create(close, getCoins, nullptr);
    menu->setPosition(Vec2::ZERO);
    balanceFrame->addChild(menu, 3);

    const char* text = __String::createWithFormat("您的余额为:%d币\n无法选择", balance)->getCString();
    // The message keeps the label's own white.
    Label* message =
        Label::createWithSystemFont(text, kFont, 40, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::TOP);
    message->setPosition(frame.width / 2, frame.height / 2);
    balanceFrame->addChild(message);

    // Taps on the options are ignored while the dialog is open.
    ++blocked;
}

void ChoiceScreen::onBalanceClose(Ref*)
{
    if (balanceFrame) {
        balanceFrame->removeFromParentAndCleanup(true);
        balanceFrame = nullptr;
    }
    // The count is set to 0 rather than decremented, so closing the dialog also lifts any earlier
    // block.
    blocked = 0;
}

void ChoiceScreen::onGetCoins(Ref* sender)
{
    // The offer wall opens first, and then the dialog closes the same way the close button closes
    // it.
    openRandomOfferWall();
    onBalanceClose(sender);
}
