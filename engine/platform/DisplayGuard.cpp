#include "platform/DisplayGuard.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <thread>

#include "base/ccLog.h"
#include "platform/KeptStandardError.h"
#include "platform/XDisplayAddress.h"

#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#endif

namespace cocos2d {

namespace {

std::function<int()> s_lastWords;
// The window watched now, and the one watched last (kept after the program
// lets go of it to destroy it). Read by the error handler on any thread.
std::atomic<unsigned long> s_window{0};
std::atomic<unsigned long> s_lastWatched{0};
// Whether the program is making its window now.
std::atomic<bool> s_making{false};
// Set in a message box's process: told how the box was taken away.
std::atomic<void (*)(const char*)> s_boxTakenAway{nullptr};

#ifdef SDL_VIDEO_DRIVER_X11
// A few lines are enough to tell what happened; a window gone can fail many
// requests in a row.
const int kErrorsLogged = 3;
std::atomic<int> s_errors{0};

// The connection askXDisplay() holds while the video starts.
Display* s_held = nullptr;

// Opens the display DISPLAY names; what the X library writes on standard
// error meanwhile (the server's reason for a refusal) goes to `said`.
Display* openDisplay(std::string* said)
{
    KeptStandardError kept;
    Display* display = XOpenDisplay(nullptr);
    *said = kept.finish(4096);
    return display;
}

// The connection that watches the window while it is shown: its errors (on
// a window destroyed already) are expected.
std::atomic<Display*> s_showWatch{nullptr};

// Whether `id` is one the connection made itself (the server gives each
// client a range of its own).
bool ownResource(Display* display, unsigned long id)
{
    const xcb_setup_t* setup = xcb_get_setup(XGetXCBConnection(display));
    return setup && (id & ~setup->resource_id_mask) == setup->resource_id_base;
}

// Ends the program with `line` and the status its save gives. Several
// threads may get here: the first one ends it.
[[noreturn]] void endProgram(const char* line)
{
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
        for (;;) {
            ::pause();
        }
    }
    log("%s", line);
    const int status = s_lastWords ? s_lastWords() : 0;
    std::fflush(nullptr);
    // Not exit(): other threads run, and the program's state is saved already.
    ::_exit(status);
}

[[noreturn]] void endMessageBox(void (*takenAway)(const char*), const char* how)
{
    takenAway(how);
    std::fflush(nullptr);
    ::_exit(1);
}

int onError(Display* display, XErrorEvent* error)
{
    if (display == s_showWatch.load()) {
        return 0;
    }
    const bool ownWindowGone = (error->error_code == BadWindow || error->error_code == BadDrawable) &&
                               ownResource(display, error->resourceid);
    if (ownWindowGone) {
        if (auto takenAway = s_boxTakenAway.load()) {
            endMessageBox(takenAway, "its window was destroyed by another program");
        }
        if (s_making.load()) {
            endProgram("the window was destroyed by another program while it was being made; the game ends");
        }
    }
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

// Ends the program when `window` is destroyed before something is readable
// on `stop`.
void watchWhileShown(const std::string& displayName, Window window, int stop)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display) {
        log("the window is not watched while it is shown: the display \"%s\" cannot be opened again",
            escapeForLog(displayName).c_str());
        return;
    }
    s_showWatch.store(display);
    XSelectInput(display, window, StructureNotifyMask);
    // After the selection: a destruction later is an event.
    XWindowAttributes attributes;
    bool destroyed = !XGetWindowAttributes(display, window, &attributes);
    while (!destroyed) {
        while (!destroyed && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            destroyed = event.type == DestroyNotify && event.xdestroywindow.window == window;
        }
        pollfd ready[2] = {{ConnectionNumber(display), POLLIN, 0}, {stop, POLLIN, 0}};
        if (!destroyed && ::poll(ready, 2, -1) > 0 && ready[1].revents != 0) {
            break;
        }
    }
    if (destroyed) {
        endProgram("the window was destroyed by another program while it was being made; the game ends");
    }
    s_showWatch.store(nullptr);
    XCloseDisplay(display);
}

int onConnectionLost(Display*)
{
    if (auto takenAway = s_boxTakenAway.load()) {
        endMessageBox(takenAway, "its connection to the display was lost");
    }
    // Xlib ends the program when this returns; nothing more can be drawn.
    endProgram("the connection to the display was lost; saving and ending");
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

DisplayGuard::XAnswer DisplayGuard::askXDisplay(double retryFor, std::string* why)
{
#ifdef SDL_VIDEO_DRIVER_X11
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        return XAnswer::NoDisplay;
    }
    releaseXDisplay();
    XDisplayAddress address;
    const bool parsed = address.parse(name);
    const auto start = std::chrono::steady_clock::now();
    auto pause = std::chrono::milliseconds(10);
    for (int cut = 1;; ++cut) {
        std::string said;
        if ((s_held = openDisplay(&said))) {
            return XAnswer::Answered;
        }
        if (!said.empty()) {
            // What the server gave as its reason, as the X library passed it on.
            *why = "the X server refused the connection: " + said;
            return XAnswer::Refused;
        }
        if (!parsed) {
            *why = "\"" + escapeForLog(name) + "\" is no X display name";
            return XAnswer::Absent;
        }
        std::string met;
        if (!address.takesConnections(&met)) {
            *why = "no X server there: " + met;
            return XAnswer::Absent;
        }
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        if (spent.count() >= retryFor) {
            std::ostringstream text;
            text << "the X server took the connection and closed it before answering (" << cut
                 << (cut == 1 ? " time" : " times") << " in " << std::fixed << std::setprecision(1) << spent.count()
                 << " s)";
            *why = text.str();
            return XAnswer::Cut;
        }
        log("the X display \"%s\" closed the connection before answering; trying again", escapeForLog(name).c_str());
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(200));
    }
#else
    (void)retryFor;
    (void)why;
    return XAnswer::NoDisplay;
#endif
}

void DisplayGuard::releaseXDisplay()
{
#ifdef SDL_VIDEO_DRIVER_X11
    if (s_held) {
        XCloseDisplay(s_held);
        s_held = nullptr;
    }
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

DisplayGuard::MakingWindow::MakingWindow()
{
    s_making.store(true);
}

DisplayGuard::MakingWindow::~MakingWindow()
{
    s_making.store(false);
}

void DisplayGuard::showWindow(SDL_Window* window)
{
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    int stop[2] = {-1, -1};
    if (s_making.load() && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
        ::pipe2(stop, O_CLOEXEC) == 0) {
        // SDL's connection stays locked while SDL waits: the window is
        // watched from a connection of its own.
        std::thread watch(watchWhileShown, std::string(XDisplayString(info.info.x11.display)),
                          info.info.x11.window, stop[0]);
        SDL_ShowWindow(window);
        const char shown = 1;
        while (::write(stop[1], &shown, 1) < 0 && errno == EINTR) {
        }
        watch.join();
        ::close(stop[0]);
        ::close(stop[1]);
        return;
    }
#endif
    SDL_ShowWindow(window);
}

void DisplayGuard::guardMessageBoxProcess(void (*takenAway)(const char* how))
{
    s_boxTakenAway.store(takenAway);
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
