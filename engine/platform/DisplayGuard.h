#pragma once

#include <functional>

struct SDL_Window;
union SDL_Event;

namespace cocos2d {

// Keeps faults of the X display from ending the window program behind its
// back. Xlib's own handlers print and exit() at the first error, from
// whatever thread meets it, with the program's threads still running: an
// error from a request on a window already gone (a wake-up SDL sends to its
// window races with the window's destruction on another connection; a window
// another program destroyed) is logged and ignored instead, and a lost
// connection to the display saves what the program holds before it ends.
class DisplayGuard {
public:
    // Before SDL's video starts: SDL calls the handler it finds from its own.
    // `lastWords` runs on the main thread when the display connection is lost,
    // before the program ends with status 0.
    static void install(std::function<void()> lastWords);

    // The window whose destruction by another program destroyedOutside()
    // reports (null: none, before the program destroys its own); SDL hands
    // the display's own events over from now on.
    static void watch(SDL_Window* window);

    // Whether `event` says the watched window was destroyed (not by us).
    static bool destroyedOutside(const SDL_Event& event);
};

}  // namespace cocos2d
