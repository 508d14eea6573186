#pragma once

#include <string>

#include "2d/Node.h"

namespace cocos2d {

class SpriteFrame;
class Texture2D;

// A picture. Content size = the picture's pixels (one pixel, one design
// unit); anchor at the centre. A missing picture gives one log line naming it
// and an empty sprite of size 0 that draws nothing. Colour tints the picture
// multiplicatively and keeps its alpha; a sprite passes no colour or opacity
// to its children.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);

    Sprite();
    ~Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& filename);
    virtual bool initWithFile(const std::string& filename, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // Shows the whole texture; the content size follows it.
    virtual void setTexture(Texture2D* texture);
    virtual void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return _texture; }
    // Part of the texture, in pixels from its top-left; the content size follows.
    virtual void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return _rect; }

    // Shows the frame; the content size follows the frame (frame animation).
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    // The frame on show (a new frame of the current texture and rectangle
    // when the sprite was not given one).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Mirrors the picture; the content size does not change.
    void setFlippedX(bool flipped) { assignDrawn(_flippedX, flipped); }
    void setFlippedY(bool flipped) { assignDrawn(_flippedY, flipped); }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // The picture file the sprite shows, as the game named it ("" when made
    // from a texture of no file).
    const std::string& getResourceName() const { return _resourceName; }

    void draw(Renderer* renderer, const DrawContext& context) override;

protected:
    void setTextureInternal(Texture2D* texture);

    Texture2D* _texture = nullptr;
    SpriteFrame* _spriteFrame = nullptr;
    Rect _rect;
    bool _flippedX = false;
    bool _flippedY = false;
    std::string _resourceName;
};

}  // namespace cocos2d
