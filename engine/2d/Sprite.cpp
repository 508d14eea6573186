/*
 * Builds picture nodes. Every creator goes through makeSprite, and every init path ends in
 * initWithTexture(texture, rect), which re-inits the node, sets the texture and sets the
 * rectangle. setTextureRect keeps the content size equal to the rectangle's size. The sprite
 * retains its texture and any sprite frame and releases them on destruction. draw passes texture,
 * rectangle, size, context and flips to the renderer.
 */
#include "2d/Sprite.h"

#include <new>

#include "2d/SpriteFrame.h"
#include "base/AutoreleaseCreate.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {

namespace {

// Allocates without throwing; init runs only when allocation succeeded, and the sprite and the
// result go to autoreleaseIfInit.
template <typename Init>
Sprite* makeSprite(Init init)
{
    auto* sprite = new (std::nothrow) Sprite();
    return autoreleaseIfInit(sprite, sprite && init(sprite));
}

}  // namespace

Sprite* Sprite::create()
{
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename)
{
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    return makeSprite([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect)
{
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return makeSprite([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite::Sprite() = default;

Sprite::~Sprite()
{
    CC_SAFE_RELEASE(_texture);
    CC_SAFE_RELEASE(_spriteFrame);
}

bool Sprite::init()
{
    return initWithTexture(nullptr, Rect::ZERO);
}

bool Sprite::initWithFile(const std::string& filename)
{
    // A missing picture still makes a sprite: empty, size 0, drawing nothing.
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    bool ok = texture ? initWithTexture(texture) : initWithTexture(nullptr, Rect::ZERO);
    // initWithTexture set the name to the texture path; it is replaced here by the file name as
    // given, even when loading failed.
    _resourceName = filename;
    return ok;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    // The requested rectangle is kept only when the picture loaded; otherwise the sprite is empty.
    bool ok = initWithTexture(texture, texture ? rect : Rect::ZERO);
    _resourceName = filename;
    return ok;
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    Rect rect = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect)
{
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _flippedX = _flippedY = false;
    setTextureInternal(texture);
    _resourceName = texture ? texture->getPath() : std::string();
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    // The node is first set up empty; a null frame leaves it so and still succeeds.
    if (!initWithTexture(nullptr, Rect::ZERO)) {
        return false;
    }
    if (frame) {
        setSpriteFrame(frame);
    }
    return true;
}

void Sprite::setTextureInternal(Texture2D* texture)
{
    // Setting the same texture again does nothing. Otherwise the new texture is retained before
    // the old one is released.
    if (texture != _texture) {
        CC_SAFE_RETAIN(texture);
        CC_SAFE_RELEASE(_texture);
        _texture = texture;
        drawnChanged();
    }
}

void Sprite::setTexture(Texture2D* texture)
{
    setTextureInternal(texture);
    // A texture set directly drops the sprite frame, so getSpriteFrame then builds one from the
    // texture and rectangle.
    CC_SAFE_RELEASE_NULL(_spriteFrame);
    _resourceName = texture ? texture->getPath() : std::string();
    setTextureRect(texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO);
}

void Sprite::setTexture(const std::string& filename)
{
    setTexture(TextureCache::getInstance()->addImage(filename));
    _resourceName = filename;
}

void Sprite::setTextureRect(const Rect& rect)
{
    // The content size follows the rectangle, so a 64 x 32 rectangle gives 64 x 32.
    assignDrawn(_rect, rect);
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        return;
    }
    // Re-setting the frame already on show skips retain and release but still reapplies its
    // texture, name and rectangle.
    if (frame != _spriteFrame) {
        frame->retain();
        CC_SAFE_RELEASE(_spriteFrame);
        _spriteFrame = frame;
    }
    setTextureInternal(frame->getTexture());
    _resourceName = frame->getResourceName();
    setTextureRect(frame->getRect());
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    if (_spriteFrame) {
        return _spriteFrame;
    }
    // With no frame set, each call makes a new autoreleased frame, so two calls return different
    // objects.
    SpriteFrame* frame = SpriteFrame::createWithTexture(_texture, _rect);
    if (frame) {
        frame->setResourceName(_resourceName);
    }
    return frame;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    // Compares texture identity and rectangle, so another frame object over the same region counts
    // as displayed.
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect;
}

void Sprite::draw(Renderer* renderer, const DrawContext& context)
{
    if (!_texture || !renderer) {
        return;
    }
    renderer->drawTexture(_texture, _rect, _contentSize, context.transform, context.color,
                          context.opacity, _flippedX, _flippedY);
}

}  // namespace cocos2d
