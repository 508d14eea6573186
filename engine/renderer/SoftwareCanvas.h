#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

namespace cocos2d {

class Renderer;
class SDLRenderer;

// An offscreen ARGB surface with a software renderer: what screenshots are
// drawn into, in both the headless and the window view. Needs no display.
class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool isValid() const { return _renderer != nullptr; }
    // Clears to opaque black, lets `draw` fill the frame, then writes a PNG.
    // False, with a log line, when the file cannot be written.
    bool renderToPNG(const std::string& path, const std::function<void(Renderer*)>& draw);

private:
    SDL_Surface* _surface = nullptr;
    std::unique_ptr<SDLRenderer> _renderer;
};

}  // namespace cocos2d
