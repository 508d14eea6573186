#include "platform/DisplayGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <thread>

#include "base/ccLog.h"

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib.h>
#endif

namespace cocos2d {

namespace {

std::function<void()> s_lastWords;
std::thread::id s_mainThread;
unsigned long s_window = 0;

#ifdef SDL_VIDEO_DRIVER_X11
// A few lines are enough to tell what happened; a window gone can fail many
// requests in a row.
const int kErrorsLogged = 3;
std::atomic<int> s_errors{0};

int onError(Display* display, XErrorEvent* error)
{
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
    const bool mainThread = std::this_thread::get_id() == s_mainThread;
    log("the connection to the display was lost%s", mainThread ? "; saving and ending" : "");
    if (mainThread && s_lastWords) {
        s_lastWords();
    }
    std::fflush(nullptr);
    // Not exit(): other threads run, and the program's state is saved already.
    ::_exit(mainThread ? 0 : 1);
}
#endif

}  // namespace

void DisplayGuard::install(std::function<void()> lastWords)
{
    s_lastWords = std::move(lastWords);
    s_mainThread = std::this_thread::get_id();
#ifdef SDL_VIDEO_DRIVER_X11
    XSetErrorHandler(onError);
    XSetIOErrorHandler(onConnectionLost);
#endif
}

void DisplayGuard::watch(SDL_Window* window)
{
    s_window = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) {
        return;
    }
#ifdef SDL_VIDEO_DRIVER_X11
    if (info.subsystem == SDL_SYSWM_X11) {
        s_window = info.info.x11.window;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
#endif
}

bool DisplayGuard::destroyedOutside(const SDL_Event& event)
{
#ifdef SDL_VIDEO_DRIVER_X11
    if (event.type == SDL_SYSWMEVENT && event.syswm.msg && event.syswm.msg->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = event.syswm.msg->msg.x11.event;
        return s_window && x.type == DestroyNotify && x.xdestroywindow.window == s_window;
    }
#else
    (void)event;
#endif
    return false;
}

}  // namespace cocos2d
