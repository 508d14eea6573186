/*
 * Turns picture files or in-memory images into ARGB8888 SDL surfaces and hands each one to a
 * Backend, which owns the surface and the per-renderer texture copies made from it. Both init
 * paths end in setBackend, the single place that records pixel size and opacity. When a Backend is
 * destroyed, it first gives each copy back to SDLRenderer under the id of the renderer that made
 * it, then frees the surface.
 */
#include "renderer/Texture2D.h"

#include <SDL_image.h>

#include "base/ccLog.h"
#include "renderer/Image.h"
#include "renderer/SDLRenderer.h"
#include "renderer/TextureBackend.h"

namespace cocos2d {

Texture2D::Backend::Backend(SDL_Surface* pixels) : surface(pixels) {}

Texture2D::Backend::~Backend()
{
    // Each copy belongs to the renderer named by its rendererId, so it is released through that
    // renderer before the shared surface goes.
    for (const Copy& copy : copies) {
        SDLRenderer::releaseCopy(copy.rendererId, copy.texture);
    }
    SDL_FreeSurface(surface);
}

SDL_Surface* convertToTextureFormat(SDL_Surface* surface)
{
    if (!surface) {
        return nullptr;
    }
    // The surface is already in the target layout, so the same pointer is returned and ownership
    // passes straight through.
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) {
        return surface;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // The source is freed whether or not the conversion succeeded, so callers own only the return
    // value; on null, nothing is left to free.
    SDL_FreeSurface(surface);
    return converted;
}

static bool allPixelsOpaque(SDL_Surface* surface)
{
    if (SDL_MUSTLOCK(surface)) {
        SDL_LockSurface(surface);
    }
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        // Rows are stepped by pitch, which can exceed w*4 when rows are padded.
        const uint32_t* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            // In ARGB8888, alpha is the top byte of each 32-bit pixel: for example, 0x80FF0000
            // gives 0x80, so the texture is not opaque and the scan stops there.
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return opaque;
}

Texture2D::Texture2D() = default;

Texture2D::~Texture2D() = default;

void Texture2D::setBackend(std::unique_ptr<Backend> backend)
{
    // Assigning destroys the previous backend, with its copies and surface, before the new size is
    // read.
    _backend = std::move(backend);
    if (_backend && _backend->surface) {
        _pixelsWide = _backend->surface->w;
        _pixelsHigh = _backend->surface->h;
        _opaque = allPixelsOpaque(_backend->surface);
    } else {
        // A null backend or surface leaves a 0x0 texture that counts as not opaque.
        _pixelsWide = _pixelsHigh = 0;
        _opaque = false;
    }
}

bool Texture2D::initWithImageFile(const std::string& fullPath)
{
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) {
        log("cannot load picture \"%s\": %s", escapeForLog(fullPath).c_str(), escapeForLog(IMG_GetError()).c_str());
        return false;
    }
    // The conversion frees `loaded` either way, so this failure path has nothing to clean up.
    SDL_Surface* pixels = convertToTextureFormat(loaded);
    if (!pixels) {
        log("cannot load picture \"%s\": %s", escapeForLog(fullPath).c_str(), escapeForLog(SDL_GetError()).c_str());
        return false;
    }
    setBackend(std::make_unique<Backend>(pixels));
    _path = fullPath;
    return true;
}

bool Texture2D::initWithImage(Image* image)
{
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("cannot make a texture from an empty image");
        return false;
    }
    // The image's bytes are R, G, B, A in memory order.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(image->getData().data()), image->getWidth(), image->getHeight(), 32,
        image->getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!view) {
        log("cannot make a texture from an image: %s", SDL_GetError());
        return false;
    }
    // The view only wraps the image's bytes, so the converted surface is the copy the texture
    // keeps, and the view can be freed at once.
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(view, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(view);
    if (!pixels) {
        log("cannot make a texture from an image: %s", SDL_GetError());
        return false;
    }
    setBackend(std::make_unique<Backend>(pixels));
    return true;
}

}  // namespace cocos2d
