/*
 * Question 17 (class G30) with a dialog built by hand rather than by ChoiceLevel::build.
 * addOwnTipDialog makes a hidden dim layer, a hidden frame holding the wrapped explanation and a
 * hidden OK item in its own menu, then registers frame and item with setTipDialog. answerCallback
 * passes the dim layer to ChoiceLevel::answer.
 */
#include "levels/G30.h"

USING_NS_CC;

namespace {

const ChoiceSpec kSpec = {
    "17.  有一只熊掉到一个陷阱里,陷阱深19.617米下落时间正好2秒。求熊是什么颜色的?",
    {"棕色，棕熊", "白色，北极熊", "黑色，黑熊", "黑棕色，马来熊"},
    3,
    33,
    "根据s=1/2*gtt,易得g=9.8,地理纬度大概是44度,根据熊的地理分布,南半球是没熊的,可得为北纬44度,既然掉到了陷阱,可推测是陆栖熊,那就只有黑熊和棕熊了,既然陷阱有19.617米深,土质一定是冲击母质,而棕熊多数分布于高海拔地区,所以正确答案是黑熊",
    "",
};

}  // namespace

bool G30::setupLevel() {
    if (!Layer::init()) return false;
    const ccMenuCallback answer = CC_CALLBACK_1(G30::answerCallback, this);
    addBackground();
    Label* title = addTitle(kSpec.title);
    addOwnTipDialog(answer);
    ChoiceLevel::addOptions(this, kSpec, answer, title->getPositionY() - ChoiceLevel::kOptionsBelowTitle, options);
    // The hint comes after the options because it is given them to work from.
    ChoiceLevel::addHint(this, kSpec, options);
    ChoiceLevel::addMenu(this, options);
    return true;
}

// The explanation is far longer than any other: it gets a wider line, a
// tighter line gap and a higher start than the shared dialog gives.
void G30::addOwnTipDialog(const ccMenuCallback& answer) {
    const Size& visible = getVisibleSize();

    tipDimLayer = LayerColor::create(Color4B(0, 0, 0, 150));
    tipDimLayer->setPosition(Vec2::ZERO);
    tipDimLayer->setVisible(false);
    addChild(tipDimLayer, 999);

    // Z orders 999, 1000 and 1001 stack the dim layer under the frame and the frame under the OK
    // button.
    Sprite* frame = Sprite::create("kuang.png");
    frame->setPosition(visible.width / 2, visible.height / 2);
    frame->setVisible(false);
    addChild(frame, 1000);

    const Size frameSize = frame->getContentSize();
    Label* text = createWrappedLabel(kSpec.explanation, kFont, 36, 0, -26, 530);
    text->setColor(Color3B::WHITE);
    // The text sits in the frame's own coordinates, 250 left of its centre and 140 above.
    text->setPosition(frameSize.width / 2 - 250, frameSize.height / 2 + 140);
    frame->addChild(text);

    MenuItem* ok = MenuItemImage::create("btn_tick.png", "btn_tick1.png", answer);
    // The OK item is placed in scene coordinates, offset from the frame's centre, because its menu
    // sits at the origin rather than inside the frame.
    ok->setPosition(frame->getPositionX() + 199, frame->getPositionY() - 224);
    ok->setTag(kOkTag);
    ok->setVisible(false);
    Label* okLabel = Label::createWithSystemFont("确定", kFont, 36, Size::ZERO, TextHAlignment::CENTER);
    okLabel->setColor(Color3B::BLACK);
    const Size okSize = ok->getContentSize();
    okLabel->setPosition(okSize.width / 2, okSize.height / 2);
    ok->addChild(okLabel);

    Menu* menu = Menu::create(ok, nullptr);
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1001);

    setTipDialog(frame, ok);
}

void G30::answerCallback(Ref* sender) { ChoiceLevel::answer(this, kSpec, sender, tipDimLayer); }
