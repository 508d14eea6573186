/*
 * Makes frames: a texture, a pixel rectangle and a file name. Each creator returns an autoreleased
 * frame unless allocation fails, and a missing picture leaves the texture null and the rectangle
 * zero. setTexture retains the new texture and releases the old one; the destructor releases the
 * last.
 */
#include "2d/SpriteFrame.h"

#include <new>

#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

SpriteFrame* SpriteFrame::create(const std::string& filename)
{
    auto* frame = new (std::nothrow) SpriteFrame();
    if (!frame) {
        return nullptr;
    }
    frame->initWithFile(filename);
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
    SpriteFrame* frame = create(filename);
    // The rectangle is applied only when the file loaded, so a missing picture stays a zero-size
    // frame.
    if (frame && frame->getTexture()) {
        frame->setRect(rect);
    }
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    auto* frame = new (std::nothrow) SpriteFrame();
    if (!frame) {
        return nullptr;
    }
    frame->initWithTexture(texture, rect);
    frame->autorelease();
    return frame;
}

SpriteFrame::~SpriteFrame()
{
    CC_SAFE_RELEASE(_texture);
}

bool SpriteFrame::initWithFile(const std::string& filename)
{
    _resourceName = filename;
    // A missing picture leaves an empty frame: an animation of it shows nothing.
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    setTexture(texture);
    // The whole picture is the rectangle by default; for example, a 128 x 64 image gives origin 0
    // and size 128 x 64.
    _rect = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return true;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect)
{
    setTexture(texture);
    _rect = texture ? rect : Rect::ZERO;
    // A name already set is kept; otherwise the texture's path becomes the name.
    if (texture && _resourceName.empty()) {
        _resourceName = texture->getPath();
    }
    return true;
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    if (texture != _texture) {
        CC_SAFE_RETAIN(texture);
        CC_SAFE_RELEASE(_texture);
        _texture = texture;
    }
}

SpriteFrame* SpriteFrame::clone() const
{
    auto* copy = new (std::nothrow) SpriteFrame();
    if (!copy) {
        return nullptr;
    }
    // The copy shares and retains the same texture, through setTexture.
    copy->setTexture(_texture);
    copy->_rect = _rect;
    copy->_resourceName = _resourceName;
    copy->autorelease();
    return copy;
}

}  // namespace cocos2d
