/*
 * Keeps one open SDL_ttf font for each file, face index and pixel size for the life of the
 * process. The first get() starts the library, and every later request for the same key returns
 * the same handle. A face that failed once is remembered, so it is neither opened nor logged
 * again.
 */
#include "renderer/FontCache.h"

#include "base/ccLog.h"

namespace cocos2d {

FontCache* FontCache::getInstance()
{
    static FontCache* instance = new FontCache();
    return instance;
}

TTF_Font* FontCache::get(const FontFace& face, int size)
{
    if (!face.valid() || size <= 0) {
        return nullptr;
    }
    // A failed start leaves _ready false, so the next call tries again.
    if (!_ready) {
        if (!TTF_WasInit() && TTF_Init() != 0) {
            log("cannot start the font library: %s", TTF_GetError());
            return nullptr;
        }
        _ready = true;
    }
    const auto faceKey = std::make_pair(face.file, face.index);
    const auto key = std::make_pair(faceKey, size);
    auto found = _fonts.find(key);
    if (found != _fonts.end()) {
        return found->second;
    }
    // The failure is keyed by face, not by size: a file that would not open at 12 px is not tried
    // at 24 px either, which keeps the log to one line per face.
    if (_failed.count(faceKey)) {
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
    if (!font) {
        log("cannot open font \"%s\" (face %d): %s", escapeForLog(face.file).c_str(), face.index,
            escapeForLog(TTF_GetError()).c_str());
        _failed.insert(faceKey);
        return nullptr;
    }
    TTF_SetFontKerning(font, 0);
    _fonts.emplace(key, font);
    return font;
}

}  // namespace cocos2d
