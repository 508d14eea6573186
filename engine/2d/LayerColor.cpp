/*
 * Draws a solid rectangle from a colour given at init. initWithColor stores the RGB as the node's
 * colour and the alpha as its opacity. draw then fills the content size with the colour and
 * opacity handed in by the draw context.
 */
#include "2d/LayerColor.h"

#include <new>

#include "base/AutoreleaseCreate.h"
#include "base/Director.h"
#include "renderer/Renderer.h"

namespace cocos2d {

LayerColor::LayerColor() = default;
LayerColor::~LayerColor() = default;

LayerColor* LayerColor::create()
{
    LayerColor* layer = new (std::nothrow) LayerColor();
    return autoreleaseIfInit(layer, layer && layer->init());
}

LayerColor* LayerColor::create(const Color4B& color)
{
    LayerColor* layer = new (std::nothrow) LayerColor();
    return autoreleaseIfInit(layer, layer && layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    LayerColor* layer = new (std::nothrow) LayerColor();
    return autoreleaseIfInit(layer, layer && layer->initWithColor(color, width, height));
}

bool LayerColor::init()
{
    // The default is fully transparent black.
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    // Layer::init sets the window size, which the explicit size set below then replaces.
    if (!Layer::init()) {
        return false;
    }
    _realColor = Color3B(color.r, color.g, color.b);
    _realOpacity = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::changeWidth(float width)
{
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height)
{
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height)
{
    setContentSize(Size(width, height));
}

void LayerColor::draw(Renderer* renderer, const DrawContext& context)
{
    // Nothing is drawn when the rectangle is fully transparent or has a zero or negative side.
    if (context.opacity == 0 || _contentSize.width <= 0 || _contentSize.height <= 0) {
        return;
    }
    // Uses the context's colour rather than _realColor, so what is drawn is whatever colour the
    // draw context passes.
    renderer->drawSolidRect(_contentSize, context.transform,
                            Color4B(context.color.r, context.color.g, context.color.b, context.opacity));
}

}  // namespace cocos2d
