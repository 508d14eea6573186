/*
 * Gives a layer the window's size at init, and default touch handlers that claim nothing and do
 * nothing.
 */
#include "2d/Layer.h"

#include <new>

#include "base/AutoreleaseCreate.h"
#include "base/Director.h"

namespace cocos2d {

Layer::Layer()
{
    // The position then places the lower-left corner, whatever the anchor is.
    _ignoreAnchorPointForPosition = true;
    _anchorPoint = Vec2(0.5f, 0.5f);
}

Layer::~Layer() = default;

Layer* Layer::create()
{
    Layer* layer = new (std::nothrow) Layer();
    return autoreleaseIfInit(layer, layer && layer->init());
}

bool Layer::init()
{
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Layer::onTouchBegan(Touch*, Event*)
{
    // Returning false leaves the touch unclaimed.
    return false;
}

void Layer::onTouchMoved(Touch*, Event*) {}

void Layer::onTouchEnded(Touch*, Event*) {}

void Layer::onTouchCancelled(Touch*, Event*) {}

}  // namespace cocos2d
