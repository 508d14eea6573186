/*
 * Shows the figure the character ends up with and offers three ways on. init turns the stored
 * "sex" and the two scores into a figure 0 to 3 with chooseFigure and writes it back under "sex".
 * It then builds the figure in its frame, a reroll button, a feedback bubble with rate and go-on
 * buttons, and the coin display. Reroll and go-on go through ChoiceScreen's option table, with
 * go-on leading to EndRegister; rate has its own callback. pay clears the layer, charges the
 * option's price and replaces the scene with AnswerScene.
 */
#include "screens/Result.h"

#include "PlatformUtil.h"
#include "screens/AnswerScene.h"
#include "screens/EndRegister.h"

USING_NS_CC;

namespace {

// Tags 1 and 2 appear in the option table; tag 3 only marks the rate button.
const int kRerollTag = 1;
const int kGoOnTag = 2;
const int kRateTag = 3;

bool isGirl(int figure)
{
    // In the figures table, 0 and 1 are boys' pictures and 2 and 3 are girls'.
    return figure == 2 || figure == 3;
}

}  // namespace

Result::~Result() = default;

Scene* Result::createScene()
{
    Scene* scene = Scene::create();
    // If the layer can't be made, the scene is returned empty.
    if (Result* layer = Result::create()) {
        scene->addChild(layer);
    }
    return scene;
}

int Result::chooseFigure(int storedSex, int boyScore, int girlScore)
{
    // Any stored value other than 2 or 3 counts as a boy. For example, stored 3 with girlScore 150
    // gives 2, and stored 0 with boyScore 300 gives 1.
    if (isGirl(storedSex)) {
        return girlScore <= 180 ? 2 : 3;
    }
    return boyScore <= 280 ? 0 : 1;
}

bool Result::init()
{
    if (!ChoiceScreen::init()) {
        return false;
    }
    UserDefault* store = UserDefault::getInstance();
    const int sex = chooseFigure(store->getIntegerForKey("sex", 0), store->getIntegerForKey("boyScore", 0),
                                 store->getIntegerForKey("girlScore", 0));
    // Written back so pay and later screens read the figure rather than the earlier choice.
    store->setIntegerForKey("sex", sex);
    store->flush();

    static const char* const figures[] = {"boy1_hp05.png", "boy2_hp05.png", "girl2_hp05.png", "girl1_hp05.png"};
    const bool girl = isGirl(sex);

    const Vec2 sheet = addPaper()->getPosition();
    Label* heading = blackLabel("您的随机结果为:", 60);
    heading->setPosition(visibleSize.width / 2, sheet.y + 380);
    addChild(heading, 2);

    figureFrame = Sprite::create(girl ? "yicun1.png" : "yicun.png");
    figureFrame->setScale(0.8f);
    figureFrame->setPosition(sheet.x, heading->getPositionY() - 190);
    addChild(figureFrame, 3);
    const Size frame = figureFrame->getContentSize();
    figure = Sprite::create(figures[sex]);
    // The figure sits slightly right of and below the frame's centre, 21 across for a girl's frame
    // and 19 for a boy's.
    figure->setPosition(frame.width / 2 + (girl ? 21 : 19), frame.height / 2 - 17);
    figureFrame->addChild(figure);

    MenuItem* reroll = asOption(MenuItemImage::create("button_orange.png", "button_anxia.png"), kRerollTag,
                                Vec2(heading->getPositionX(), figureFrame->getPositionY() - 200));
    const Size rerollSize = reroll->getContentSize();
    addButtonLabel(reroll, "再次随机,10币", 38, Vec2(rerollSize.width / 2, rerollSize.height / 2 + 10));

    Sprite* bubble = Sprite::create("duihuakuang.png");
    bubble->setScale(0.9f);
    bubble->setPosition(reroll->getPositionX(), reroll->getPositionY() - 140);
    addChild(bubble, 4);
    const Size bubbleSize = bubble->getContentSize();
    Label* question = blackLabel("感谢您使用本系统您有什么好的\n建议吗？", 40);
    question->setPosition(bubbleSize.width / 2, bubbleSize.height / 2);
    bubble->addChild(question);

    // Built without asOption and left out of the option table, so rating charges nothing and keeps
    // the screen.
    MenuItem* rate = MenuItemImage::create("xiaoanniu3.png", "xiaoanniu4.png", CC_CALLBACK_1(Result::onRate, this));
    rate->setTag(kRateTag);
    rate->setPosition(bubble->getPositionX() - 90, bubble->getPositionY() - 120);
    MenuItem* goOn = asOption(MenuItemImage::create("xiaoanniu1.png", "xiaoanniu2.png"), kGoOnTag,
                              Vec2(bubble->getPositionX() + 90, bubble->getPositionY() - 120));
    addOptionMenu({reroll, rate, goOn}, 5);
    addCoinDisplay(this);

    // The reroll costs kRerollPrice, which is 10 coins; go-on is free.
    setOptions({{kRerollTag, kRerollPrice, 0}, {kGoOnTag, 0, 0}}, [] { return EndRegister::create(); });
    return true;
}

void Result::onRate(Ref*)
{
    PlatformUtil::getInstance()->rateApp();
}

void Result::pay(const Option& option)
{
    // balanceFrame is cleared along with the children so it is not used after them.
    removeAllChildrenWithCleanup(true);
    balanceFrame = nullptr;
    // The price is added negated: a reroll takes 10 coins.
    PlatformUtil::getInstance()->addCoins(-option.price);
    ++blocked;
    const int sex = UserDefault::getInstance()->getIntegerForKey("sex", 0);
    if (sex < 0 || sex > 3) {
        return;
    }
    if (Scene* creation = AnswerScene::create()) {
        Director::getInstance()->replaceScene(creation);
    }
}
