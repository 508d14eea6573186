#pragma once

#include <string>
#include <unordered_map>

#include "base/Ref.h"

namespace cocos2d {

class Texture2D;

// Shares decoded pictures by full path, so every sprite of "bg1.png" draws
// the same texture.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // The texture of a picture (bare name or path, resolved through
    // FileUtils), or null with one log line naming the file when it is
    // missing or unreadable.
    Texture2D* addImage(const std::string& filename);
    // Already loaded texture of that name, or null. Never logs.
    Texture2D* getTextureForKey(const std::string& filename) const;
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

private:
    TextureCache() = default;
    ~TextureCache();

    std::unordered_map<std::string, Texture2D*> _textures;  // full path -> retained texture
};

}  // namespace cocos2d
