#include "renderer/TextureCache.h"

#include "base/ccLog.h"
#include "platform/FileUtils.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

static TextureCache* s_sharedTextureCache = nullptr;

TextureCache* TextureCache::getInstance()
{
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
    removeAllTextures();
}

Texture2D* TextureCache::addImage(const std::string& filename)
{
    FileUtils* files = FileUtils::getInstance();
    // Checked first so a missing picture gives exactly one line, ours.
    if (filename.empty() || !files->isFileExist(filename)) {
        log("cannot load picture \"%s\": file not found", filename.c_str());
        return nullptr;
    }
    std::string fullPath = files->fullPathForFilename(filename);
    auto found = _textures.find(fullPath);
    if (found != _textures.end()) {
        return found->second;
    }
    Texture2D* texture = new Texture2D();
    if (!texture->initWithImageFile(fullPath)) {
        texture->release();
        return nullptr;
    }
    _textures.emplace(fullPath, texture);
    return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& filename) const
{
    FileUtils* files = FileUtils::getInstance();
    if (filename.empty() || !files->isFileExist(filename)) {
        return nullptr;
    }
    auto found = _textures.find(files->fullPathForFilename(filename));
    return found == _textures.end() ? nullptr : found->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            it->second->release();
            _textures.erase(it);
            return;
        }
    }
}

void TextureCache::removeAllTextures()
{
    for (auto& entry : _textures) {
        entry.second->release();
    }
    _textures.clear();
}

}  // namespace cocos2d
