#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <cstdint>

namespace cocos2d {

class Renderer;

// An offscreen ARGB surface with a software renderer: what screenshots are
// drawn into, in both the headless and the window view. Needs no display.
class SoftwareCanvas {
public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool isValid() const;
    // Clears to opaque black and lets `draw` fill the frame.
    void render(const std::function<void(Renderer*)>& draw);
    // Writes the last frame; false, with a log line, when that fails.
    bool savePNG(const std::string& path);
    bool renderToPNG(const std::string& path, const std::function<void(Renderer*)>& draw);
    // The last frame's pixels, row by row (ARGB); empty when the canvas is invalid.
    std::vector<uint32_t> pixels() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace cocos2d
