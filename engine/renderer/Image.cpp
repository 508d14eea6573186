/*
 * Holds a picture as tightly packed RGBA bytes, 4 per pixel, with rows from the top. It loads
 * through SDL_image, converting any source format to RGBA32. It saves by wrapping its own bytes in
 * an SDL surface and handing that surface to savePNGFile.
 */
#include "renderer/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "base/ccLog.h"
#include "renderer/PNGFile.h"

namespace cocos2d {

bool Image::initWithImageFile(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        log("cannot load picture \"%s\": %s", escapeForLog(path).c_str(), escapeForLog(IMG_GetError()).c_str());
        return false;
    }
    // RGBA32 keeps the bytes in R, G, B, A order in memory whatever the byte order of the machine,
    // which is what getPixel and setPixel index.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log("cannot load picture \"%s\": %s", escapeForLog(path).c_str(), escapeForLog(SDL_GetError()).c_str());
        return false;
    }
    _width = rgba->w;
    _height = rgba->h;
    _data.resize(size_t(_width) * _height * 4);
    SDL_LockSurface(rgba);
    // Rows are copied one at a time because a surface row can be longer than its pixels. For
    // example, a row 3 pixels wide holds 12 bytes of pixels, but its pitch may be 16.
    for (int y = 0; y < _height; ++y) {
        std::memcpy(&_data[size_t(y) * _width * 4],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(_width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height)
{
    // A rejected call leaves the earlier size and pixels as they were. The caller must supply
    // width * height * 4 bytes: a 2 x 2 picture takes 16.
    if (!rgba || width <= 0 || height <= 0) {
        return false;
    }
    _width = width;
    _height = height;
    _data.assign(rgba, rgba + size_t(width) * height * 4);
    return true;
}

Color4B Image::getPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return Color4B(0, 0, 0, 0);
    }
    // The offset is (y * width + x) * 4. For width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4
    // = 36.
    const uint8_t* p = &_data[(size_t(y) * _width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

void Image::setPixel(int x, int y, const Color4B& color)
{
    // Writes outside the picture are ignored.
    if (x < 0 || y < 0 || x >= _width || y >= _height) {
        return;
    }
    uint8_t* p = &_data[(size_t(y) * _width + x) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

bool Image::saveToFile(const std::string& path) const
{
    if (_data.empty()) {
        log("cannot write picture \"%s\": the image is empty", escapeForLog(path).c_str());
        return false;
    }
    // The surface only points at _data; freeing it below leaves the bytes to this Image.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(_data.data()), _width,
                                                           _height, 32, _width * 4,
                                                           SDL_PIXELFORMAT_RGBA32);
    if (!view) {
        log("cannot write picture \"%s\": %s", escapeForLog(path).c_str(), escapeForLog(SDL_GetError()).c_str());
        return false;
    }
    std::string why;
    const bool ok = savePNGFile(view, path, why);
    if (!ok) {
        log("cannot write picture \"%s\": %s", escapeForLog(path).c_str(), escapeForLog(why).c_str());
    }
    SDL_FreeSurface(view);
    return ok;
}

}  // namespace cocos2d
