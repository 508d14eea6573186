/*
 * Keeps one retained Texture2D per resolved full path in a process-wide cache, with its decoded
 * byte count and a use stamp from a counter that rises on each load or hit. _bytes is the running
 * sum of those counts, and every add or removal updates it. trim evicts entries oldest stamp
 * first, but only those whose single reference is the cache's own, so textures still held
 * elsewhere stay even when the cache is over its limit.
 */
#include "renderer/TextureCache.h"

#include "base/ccLog.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

static TextureCache* s_sharedTextureCache = nullptr;

TextureCache* TextureCache::getInstance()
{
    // Created on first call; after destroyInstance, the next call builds a fresh empty cache.
    if (!s_sharedTextureCache) {
        s_sharedTextureCache = new TextureCache();
    }
    return s_sharedTextureCache;
}

void TextureCache::destroyInstance()
{
    delete s_sharedTextureCache;
    s_sharedTextureCache = nullptr;
}

TextureCache::~TextureCache()
{
    // Drops only the cache's reference, so textures still held elsewhere outlive the cache.
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& filename)
{
    FileUtils* files = FileUtils::getInstance();
    // Checked first so a missing picture gives exactly one line, ours.
    if (filename.empty() || !files->isFileExist(filename)) {
        log("cannot load picture \"%s\": file not found", escapeForLog(filename).c_str());
        return nullptr;
    }
    std::string fullPath = files->fullPathForFilename(filename);
    // Keyed by full path, so a bare name and a path that resolve to the same file share one entry.
    auto found = _textures.find(fullPath);
    Texture2D* texture = nullptr;
    if (found != _textures.end()) {
        // A hit gets a new stamp, making it the last candidate for eviction.
        found->second.lastUse = ++_clock;
        texture = found->second.texture;
    } else {
        texture = new Texture2D();
        if (!texture->initWithImageFile(fullPath)) {
            texture->release();
            return nullptr;
        }
        // Four bytes per ARGB8888 pixel: 256x128 gives 131072 bytes. Widening to size_t first
        // keeps large pictures from overflowing int.
        const size_t bytes = size_t(texture->getPixelsWide()) * size_t(texture->getPixelsHigh()) * 4;
        _textures.emplace(std::move(fullPath), Entry{texture, bytes, ++_clock});
        _bytes += bytes;
    }
    // Held until the frame ends, so the caller may ask for more pictures
    // before it keeps this one.
    texture->retain();
    texture->autorelease();
    // This runs after the retain, so the texture just returned has a count of at least 2 and
    // cannot be evicted by this call, even if it alone exceeds the limit.
    trim();
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const
{
    FileUtils* files = FileUtils::getInstance();
    if (filename.empty() || !files->isFileExist(filename)) {
        return nullptr;
    }
    auto found = _textures.find(files->fullPathForFilename(filename));
    return found == _textures.end() ? nullptr : found->second.texture;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    // A linear scan, because the map is keyed by path, not by texture; a texture the cache does
    // not hold is left untouched.
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second.texture == texture) {
            _bytes -= it->second.bytes;
            it->second.texture->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures()
{
    for (auto& entry : _textures) {
        entry.second.texture->release();
    }
    _textures.clear();
    _bytes = 0;
}

void TextureCache::setMemoryLimit(size_t bytes)
{
    _limit = bytes;
    trim();
}

void TextureCache::trim()
{
    // Each pass removes one entry: with 30 MiB used and a 24 MiB limit, the oldest unused entries
    // go until at most 24 MiB remain.
    while (_bytes > _limit) {
        auto oldest = _textures.end();
        for (auto it = _textures.begin(); it != _textures.end(); ++it) {
            // Only the cache's own reference left: nothing draws it.
            if (it->second.texture->getReferenceCount() == 1 &&
                (oldest == _textures.end() || it->second.lastUse < oldest->second.lastUse)) {
                oldest = it;
            }
        }
        // Every entry left is in use, so the cache may stay over its limit until some are
        // released.
        if (oldest == _textures.end()) {
            return;
        }
        _bytes -= oldest->second.bytes;
        oldest->second.texture->release();
        _textures.erase(oldest);
    }
}

}  // namespace cocos2d
