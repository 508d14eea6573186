#pragma once

#include <functional>
#include <string>

#include "base/Geometry.h"
#include "base/Ref.h"

namespace cocos2d {

class Renderer;

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, UNKNOWN };

// The view the director draws into: a real window (mouse as touch, frame
// scaled to fit the screen, letterboxed) or headless (no window; frames are
// rendered only when a screenshot is asked for). Both present a 640 x 1136
// frame so the visible size is exactly the design size.
class GLView : public Ref {
public:
    // A headless view unless the program installs a window first.
    static GLView* create(const std::string& viewName);
    static GLView* createHeadless(const std::string& viewName);
    // Opens a window; null (with a log line) when no display is available.
    static GLView* createWindow(const std::string& viewName);

    virtual bool isHeadless() const = 0;
    virtual bool isOpenGLReady() { return true; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    virtual Size getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float width, float height);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Window: handles pending window events, turning mouse input into
    // touches for the director's event dispatcher. Headless: nothing.
    virtual void pollEvents() = 0;
    // Sleeps until the next input or window event or for `seconds`, whichever
    // comes first (the window), or simply for `seconds`.
    virtual void waitEvents(double seconds);
    // True once the user closed the window.
    virtual bool windowShouldClose() const { return false; }
    // Renderer to draw the next frame with (window), or null when this frame
    // is not drawn (headless without a pending screenshot).
    virtual Renderer* beginFrame() = 0;
    // Shows the drawn frame (window).
    virtual void endFrame() = 0;
    // Draws `drawScene` into an offscreen software surface and saves it as PNG.
    // Returns false (with a log line) when the file cannot be written.
    virtual bool renderToPNG(const std::string& path, const std::function<void(Renderer*)>& drawScene) = 0;
    virtual void end() {}

protected:
    GLView() = default;

    Size _designSize{640, 1136};
    Size _frameSize{640, 1136};
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_HEIGHT;
};

}  // namespace cocos2d
