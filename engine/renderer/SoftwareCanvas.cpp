/*
 * Renders frames offscreen into a 32-bit ARGB SDL surface through an SDLRenderer built on SDL's
 * software renderer, then hands out the result as a PNG file or a pixel vector. Impl owns both the
 * surface and the renderer. A failed construction leaves the renderer null, and every method
 * checks for it before touching the surface. Call render before savePNG or pixels, since both read
 * whatever the surface holds at that moment.
 */
#include "renderer/SoftwareCanvas.h"

#include <SDL.h>

#include "base/ccLog.h"
#include "renderer/PNGFile.h"
#include "renderer/SDLRenderer.h"

namespace cocos2d {

struct SoftwareCanvas::Impl {
    SDL_Surface* surface = nullptr;
    std::unique_ptr<SDLRenderer> renderer;

    ~Impl()
    {
        renderer.reset();  // it draws into the surface: it goes first
        SDL_FreeSurface(surface);
    }
};

SoftwareCanvas::SoftwareCanvas(int width, int height) : _impl(std::make_unique<Impl>())
{
    // A fixed ARGB8888 format lets pixels() read each pixel as one uint32_t.
    _impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!_impl->surface) {
        log("cannot make the screenshot surface: %s", SDL_GetError());
        return;
    }
    // The software renderer draws straight into the surface, so the surface's pixels are the
    // frame.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(_impl->surface);
    if (!renderer) {
        log("cannot make the screenshot renderer: %s", SDL_GetError());
        return;
    }
    // Design size equals pixel size, so one design unit is one pixel, and pictures are sampled
    // without smoothing.
    _impl->renderer =
        std::make_unique<SDLRenderer>(renderer, Size(float(width), float(height)), false);
}

SoftwareCanvas::~SoftwareCanvas() = default;

bool SoftwareCanvas::isValid() const
{
    return _impl->renderer != nullptr;
}

void SoftwareCanvas::render(const std::function<void(Renderer*)>& draw)
{
    if (!_impl->renderer) {
        return;
    }
    _impl->renderer->clear(Color4B(0, 0, 0, 255));
    if (draw) {
        draw(_impl->renderer.get());
    }
    // Clipping is reset so the next frame starts unclipped, and pending draws are flushed so the
    // surface holds the whole frame before it is read.
    _impl->renderer->setClipRect(Rect::ZERO);
    SDL_RenderFlush(_impl->renderer->getSDLRenderer());
}

bool SoftwareCanvas::savePNG(const std::string& path)
{
    if (!_impl->renderer) {
        log("cannot write screenshot \"%s\": no offscreen renderer", escapeForLog(path).c_str());
        return false;
    }
    std::string why;
    if (!savePNGFile(_impl->surface, path, why)) {
        log("cannot write screenshot \"%s\": %s", escapeForLog(path).c_str(), escapeForLog(why).c_str());
        return false;
    }
    return true;
}

std::vector<uint32_t> SoftwareCanvas::pixels() const
{
    std::vector<uint32_t> out;
    SDL_Surface* surface = _impl->surface;
    if (!_impl->renderer || !surface) {
        return out;
    }
    // Each row is found by its byte offset, since pitch may exceed four bytes per pixel, and only
    // its first w pixels are copied.
    out.reserve(size_t(surface->w) * size_t(surface->h));
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                            size_t(y) * size_t(surface->pitch));
        out.insert(out.end(), row, row + surface->w);
    }
    return out;
}

bool SoftwareCanvas::renderToPNG(const std::string& path, const std::function<void(Renderer*)>& draw)
{
    if (!_impl->renderer) {
        log("cannot write screenshot \"%s\": no offscreen renderer", escapeForLog(path).c_str());
        return false;
    }
    render(draw);
    return savePNG(path);
}

}  // namespace cocos2d
