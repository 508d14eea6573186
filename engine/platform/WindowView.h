#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/GLView.h"

union SDL_Event;

namespace cocos2d {

class SoftwareCanvas;

// A portrait window sized to fit the screen, showing the 640 x 1136 frame
// scaled and letterboxed. The mouse acts as a single touch; minimising and
// restoring the window send the application to the background and back.
// SIGTERM, SIGINT and SIGHUP close it as its close button does.
class WindowView : public GLView {
public:
    // Null, with a log line, when no window can be opened (no display).
    static WindowView* create(const std::string& viewName);
    // Starts SDL's video on a driver that shows a window: X11 or Wayland,
    // or the one the player chose in SDL_VIDEODRIVER (refused when it shows
    // none: dummy, offscreen). False, with the reason in `why`, when none
    // opens (no display answers). Installs the signal handlers and the
    // display guard first, as SDL wants them before it starts. Later calls,
    // and create(), reuse what it started.
    //
    // Given `noAnswer`, the start is watched (VideoStartWatch): when the
    // display has not answered within `answerWithin` seconds, or the program
    // is asked to quit meanwhile, `noAnswer` gets the reason on another
    // thread and the process ends with status 2. What the display's
    // libraries print on standard error during the start comes after the
    // program's own line: in `why`, or logged after the driver's name.
    static bool startVideo(std::string* why, double answerWithin = 0,
                           const std::function<void(const std::string&)>& noAnswer = nullptr);
    // Ends what startVideo() started, for a program that ends before it
    // opens a window: SDL and what it holds (its message bus too).
    static void stopVideo();
    ~WindowView() override;

    bool isHeadless() const override { return false; }
    void pollEvents() override;
    void waitEvents(double seconds) override;
    bool windowShouldClose() const override;
    Renderer* beginFrame() override;
    void endFrame() override;
    bool renderToPNG(const std::string& path, const std::function<void(Renderer*)>& drawScene) override;
    void end() override;

    // Lets the program ask the window to close (as the close button does).
    void setWindowShouldClose(bool close) { _shouldClose = close; }

private:
    struct Impl;

    WindowView();
    bool open(const std::string& viewName);
    // The window and its renderer (named in the log before the window is
    // shown), then the window shown.
    bool makeWindow(const std::string& viewName);
    void handleEvent(const SDL_Event& event);
    void handleMouse(int code, int x, int y);

    std::unique_ptr<Impl> _impl;
    std::unique_ptr<SoftwareCanvas> _canvas;
    bool _shouldClose = false;
    bool _touching = false;
};

}  // namespace cocos2d
