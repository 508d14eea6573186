#include "renderer/SoftwareCanvas.h"

#include <SDL_image.h>

#include "base/ccLog.h"
#include "renderer/SDLRenderer.h"

namespace cocos2d {

SoftwareCanvas::SoftwareCanvas(int width, int height)
{
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_surface) {
        log("cannot make the screenshot surface: %s", SDL_GetError());
        return;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(_surface);
    if (!renderer) {
        log("cannot make the screenshot renderer: %s", SDL_GetError());
        return;
    }
    _renderer = std::make_unique<SDLRenderer>(renderer, Size(float(width), float(height)), false);
}

SoftwareCanvas::~SoftwareCanvas()
{
    _renderer.reset();  // the renderer draws into the surface: it goes first
    SDL_FreeSurface(_surface);
}

bool SoftwareCanvas::renderToPNG(const std::string& path, const std::function<void(Renderer*)>& draw)
{
    if (!_renderer) {
        log("cannot write screenshot \"%s\": no offscreen renderer", path.c_str());
        return false;
    }
    _renderer->clear(Color4B(0, 0, 0, 255));
    if (draw) {
        draw(_renderer.get());
    }
    _renderer->setClipRect(Rect::ZERO);
    SDL_RenderFlush(_renderer->getSDLRenderer());
    if (IMG_SavePNG(_surface, path.c_str()) != 0) {
        log("cannot write screenshot \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace cocos2d
