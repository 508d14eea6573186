#pragma once

// Renderer-side half of Texture2D; only the SDL backend includes this.

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "renderer/Texture2D.h"

namespace cocos2d {

struct Texture2D::Backend {
    // Takes ownership of `pixels`, which must be SDL_PIXELFORMAT_ARGB8888.
    explicit Backend(SDL_Surface* pixels);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    struct Copy {
        uint64_t rendererId;
        SDL_Texture* texture;
    };

    SDL_Surface* surface = nullptr;
    std::vector<Copy> copies;  // one per renderer that drew the texture
};

// Converts any surface to the layout every texture uses; null on failure.
// The input surface is freed either way.
SDL_Surface* convertToTextureFormat(SDL_Surface* surface);

}  // namespace cocos2d
