#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "base/Ref.h"

namespace cocos2d {

class Texture2D;

// Shares decoded pictures by full path, so every sprite of "bg1.png" draws
// the same texture. Pictures no node holds any more stay for the next screen
// that wants them while the decoded pixels of the whole cache fit its memory
// limit; past it, the least recently asked-for of them go first. A texture in
// use is never dropped: a sprite, frame or animation holds it, and one handed
// out by addImage is held until the end of the frame.
class TextureCache {
public:
    static TextureCache* getInstance();
    static void destroyInstance();

    // What the cache keeps by default: a few screens' worth of pictures.
    static constexpr size_t kDefaultMemoryLimit = 24u << 20;

    // The texture of a picture (bare name or path, resolved through
    // FileUtils), or null with one log line naming the file when it is
    // missing or unreadable.
    Texture2D* addImage(const std::string& filename);
    // Already loaded texture of that name, or null. Never logs.
    Texture2D* getTextureForKey(const std::string& filename) const;
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    size_t getTextureCount() const { return _textures.size(); }

    // Decoded bytes of every picture in the cache.
    size_t getMemoryUsed() const { return _bytes; }
    size_t getMemoryLimit() const { return _limit; }
    // Drops unused pictures at once until the cache fits `bytes`.
    void setMemoryLimit(size_t bytes);

private:
    TextureCache() = default;
    ~TextureCache();

    struct Entry {
        Texture2D* texture;  // retained
        size_t bytes;
        uint64_t lastUse;
    };
    // Drops the least recently used textures nothing else holds until the
    // cache fits its limit or only textures in use are left.
    void trim();

    std::unordered_map<std::string, Entry> _textures;  // full path -> entry
    size_t _bytes = 0;
    size_t _limit = kDefaultMemoryLimit;
    uint64_t _clock = 0;
};

}  // namespace cocos2d
