#pragma once

#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "renderer/FontResolver.h"

namespace cocos2d {

// Open TrueType fonts by face and pixel size. Starts SDL_ttf on first use
// (no video subsystem needed). Kerning is off so a run of text is exactly
// as wide as the sum of its advances, which the label layout relies on.
class FontCache {
public:
    static FontCache* getInstance();

    // Null, with one log line per face, when the font cannot be opened.
    TTF_Font* get(const FontFace& face, int size);

private:
    FontCache() = default;

    std::map<std::pair<std::pair<std::string, int>, int>, TTF_Font*> _fonts;
    std::set<std::pair<std::string, int>> _failed;
    bool _ready = false;
};

}  // namespace cocos2d
