#include "platform/DisplayGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "base/ccLog.h"

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#endif

namespace cocos2d {

namespace {

std::function<int()> s_lastWords;
// The window watched now, and the one watched last (kept after the program
// lets go of it to destroy it). Read by the error handler on any thread.
std::atomic<unsigned long> s_window{0};
std::atomic<unsigned long> s_lastWatched{0};

#ifdef SDL_VIDEO_DRIVER_X11
// A few lines are enough to tell what happened; a window gone can fail many
// requests in a row.
const int kErrorsLogged = 3;
std::atomic<int> s_errors{0};

int onError(Display* display, XErrorEvent* error)
{
    // Requests on the program's own window fail once another program has
    // destroyed it, some before its destruction reaches the program: its
    // window cannot be invalid otherwise, and the destruction is told in a
    // line of its own.
    const unsigned long own = s_lastWatched.load();
    if (own && error->resourceid == own &&
        (error->error_code == BadWindow || error->error_code == BadDrawable)) {
        return 0;
    }
    // No request may be made here: the text comes from Xlib's own tables.
    if (s_errors.fetch_add(1) < kErrorsLogged) {
        char text[160] = "";
        XGetErrorText(display, error->error_code, text, sizeof text);
        log("X error ignored: %s (request %d, resource 0x%lx)", text, int(error->request_code),
            error->resourceid);
    }
    return 0;
}

int onConnectionLost(Display*)
{
    // Xlib ends the program when this returns; nothing more can be drawn.
    // Several threads may find the connection lost: the first one ends it.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
        for (;;) {
            ::pause();
        }
    }
    log("the connection to the display was lost; saving and ending");
    const int status = s_lastWords ? s_lastWords() : 0;
    std::fflush(nullptr);
    // Not exit(): other threads run, and the program's state is saved already.
    ::_exit(status);
}
#endif

}  // namespace

void DisplayGuard::install(std::function<int()> lastWords)
{
    s_lastWords = std::move(lastWords);
#ifdef SDL_VIDEO_DRIVER_X11
    // Before any other call into Xlib: the program's threads share it.
    XInitThreads();
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionLost);
#endif
}

bool DisplayGuard::askXDisplay()
{
#ifdef SDL_VIDEO_DRIVER_X11
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        return false;
    }
    if (Display* display = XOpenDisplay(nullptr)) {
        XCloseDisplay(display);
    }
    return true;
#else
    return false;
#endif
}

void DisplayGuard::watch(SDL_Window* window)
{
    s_window.store(0);
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) {
        return;
    }
#ifdef SDL_VIDEO_DRIVER_X11
    if (info.subsystem == SDL_SYSWM_X11) {
        s_window.store(info.info.x11.window);
        s_lastWatched.store(info.info.x11.window);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
#endif
}

bool DisplayGuard::destroyedOutside(const SDL_Event& event, SDL_Window* drawnInto)
{
#ifdef SDL_VIDEO_DRIVER_X11
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11) {
        return false;
    }
    const XEvent& x = event.syswm.msg->msg.x11.event;
    const unsigned long window = s_window.load();
    if (!window || x.type != DestroyNotify || x.xdestroywindow.window != window) {
        return false;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (drawnInto && SDL_GetWindowWMInfo(drawnInto, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.window != window) {
        watch(drawnInto);
        return false;
    }
    return true;
#else
    (void)event;
    (void)drawnInto;
    return false;
#endif
}

}  // namespace cocos2d
