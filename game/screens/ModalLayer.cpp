/*
 * Builds the pop-up's base layers from the bottom up: a black layer at alpha 120 of 255 over the
 * whole window, the frame picture centred, and an empty menu at z 100 so subclass buttons sit
 * above both.
 */
#include "screens/ModalLayer.h"

USING_NS_CC;

bool ModalLayer::init()
{
    if (!Layer::init()) {
        return false;
    }
    const Size winSize = Director::getInstance()->getWinSize();

    _dimLayer = LayerColor::create(Color4B(0, 0, 0, 120), winSize.width, winSize.height);
    addChild(_dimLayer);

    Sprite* frame = Sprite::create("tuijianjiemian.png");
    frame->setPosition(Vec2(winSize.width / 2, winSize.height / 2));
    addChild(frame);

    _menu = Menu::create();
    _menu->setPosition(Vec2::ZERO);
    addChild(_menu, 100);

    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = CC_CALLBACK_2(ModalLayer::onTouchBegan, this);
    _eventDispatcher->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool ModalLayer::onTouchBegan(Touch* /*touch*/, Event* /*event*/)
{
    // Since no touch is claimed here, the swallow flag set in init never takes effect.
    return false;
}
