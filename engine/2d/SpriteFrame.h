#pragma once

#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace cocos2d {

class Texture2D;

// A rectangle of a texture, in pixels from the picture's top-left corner.
// Frames of the game's animations are whole picture files.
class SpriteFrame : public Ref {
public:
    // The whole picture. A missing or unreadable file gives one log line and
    // an empty frame (no texture, size 0), never null.
    static SpriteFrame* create(const std::string& filename);
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);

    SpriteFrame() = default;
    ~SpriteFrame() override;

    bool initWithFile(const std::string& filename);
    bool initWithTexture(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    const Rect& getRectInPixels() const { return _rect; }
    Size getOriginalSize() const { return _rect.size; }
    Size getOriginalSizeInPixels() const { return _rect.size; }

    // The picture file the frame shows, as the game named it.
    const std::string& getResourceName() const { return _resourceName; }
    void setResourceName(const std::string& name) { _resourceName = name; }

    SpriteFrame* clone() const;

private:
    Texture2D* _texture = nullptr;
    Rect _rect;
    std::string _resourceName;
};

}  // namespace cocos2d
