/*
 * Modal pop-up for the home-page notice. init builds placeholder labels, the wobbling picture and
 * a close button in ModalLayer's menu; setContent then fills in the title, text and link. Tapping
 * the picture clears the loaded-notice flag, records the click and opens the link. Closing sets
 * the flag again and slides the pop-up away.
 */
#include "screens/MainPageAd.h"

#include "GameConfig.h"
#include "PlatformUtil.h"

USING_NS_CC;

namespace {

const char* const kLabelFont = "SentyMARUKO-Elementary";

Label* makeLabel(const char* text, float size, const Size& dimensions, const Vec2& position)
{
    Label* label = Label::createWithSystemFont(text, kLabelFont, size, dimensions, TextHAlignment::CENTER,
                                               TextVAlignment::CENTER);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The text is dark grey and centred in a fixed box.
    label->setColor(Color3B(42, 42, 42));
    label->setPosition(position);
    return label;
}

}  // namespace

MainPageAd::~MainPageAd()
{
    CC_SAFE_RELEASE(_link);
}

bool MainPageAd::init()
{
    if (!ModalLayer::init()) {
        return false;
    }
    const Size winSize = Director::getInstance()->getWinSize();
    const float w = winSize.width;
    const float h = winSize.height;

    // Placeholder text, replaced by setContent.
    _titleLabel = makeLabel("我是标题", 56, Size(300, 40), Vec2(w / 2, h / 2 + 65));
    addChild(_titleLabel, 100);
    _contentLabel = makeLabel("没有内容", 32, Size(300, 120), Vec2(w / 2, h / 2));
    addChild(_contentLabel, 100);

    MenuItemImage* picture =
        MenuItemImage::create("miao1.png", "miao2.png", CC_CALLBACK_1(MainPageAd::onAdClicked, this));
    picture->setPosition(Vec2(w / 2, h / 2 - 180));
    getMenu()->addChild(picture);
    // A short wobble now and then draws the eye to the picture.
    picture->runAction(RepeatForever::create(Sequence::create(RotateTo::create(0.06f, -24.0f),
                                                              RotateTo::create(0.06f, 24.0f),
                                                              RotateTo::create(0.06f, 0.0f),
                                                              DelayTime::create(0.8f), nullptr)));

    MenuItemImage* close =
        MenuItemImage::create("closeX.png", "closeX.png", CC_CALLBACK_1(MainPageAd::onClose, this));
    close->setPosition(Vec2(w / 2 + 160, h / 2 + 80));
    getMenu()->addChild(close);

    // _link starts null, so this call returns at once; a later setLink holds the link.
    setLink(nullptr);
    return true;
}

void MainPageAd::setContent(const char* title, const char* text, const char* link)
{
    // Null arguments become empty strings. A null link becomes an empty __String, which setLink
    // retains.
    _titleLabel->setString(title ? title : "");
    _contentLabel->setString(text ? text : "");
    setLink(__String::create(link ? link : ""));
}

void MainPageAd::onAdClicked(Ref* /*sender*/)
{
    // Both marks of the tap reach the disk in one write.
    UserDefault* store = UserDefault::getInstance();
    store->beginBatch();
    // Clearing this flag keeps MenuScene from showing the notice on later runs.
    GameConfig::getInstance()->setLoadedMainPageAd(false);
    store->setBoolForKey("MainPageAd_is_clicked", true);
    store->endBatch();
    __String* link = getLink();
    PlatformUtil::getInstance()->openUrl(link ? link->getCString() : "");
    // The pop-up leaves at once, without the slide that onClose uses.
    removeFromParentAndCleanup(true);
}

void MainPageAd::onClose(Ref* /*sender*/)
{
    // Keeping the flag set lets the menu show the notice again on the next run.
    GameConfig::getInstance()->setLoadedMainPageAd(true);
    const float h = Director::getInstance()->getWinSize().height;
    // The pop-up moves up by a full window height with an overshoot over 0.6 s, then removes
    // itself.
    runAction(Sequence::create(EaseBackOut::create(MoveTo::create(0.6f, Vec2(0, h))),
                               CallFunc::create(CC_CALLBACK_0(MainPageAd::removeSelf, this)), nullptr));
}

void MainPageAd::removeSelf()
{
    removeFromParentAndCleanup(true);
}

void MainPageAd::hook() {}

Label* MainPageAd::getTitleLabel() { return _titleLabel; }
void MainPageAd::setTitleLabel(Label* label) { _titleLabel = label; }
Label* MainPageAd::getContentLabel() { return _contentLabel; }
void MainPageAd::setContentLabel(Label* label) { _contentLabel = label; }
__String* MainPageAd::getLink() { return _link; }

void MainPageAd::setLink(__String* link)
{
    // The same pointer needs nothing. Otherwise the new link is retained before the old one is
    // released, so the layer holds exactly one reference.
    if (link == _link) {
        return;
    }
    CC_SAFE_RETAIN(link);
    CC_SAFE_RELEASE(_link);
    _link = link;
}
