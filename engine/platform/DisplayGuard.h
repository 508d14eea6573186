#pragma once

#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace cocos2d {

// Keeps faults of the X display from ending the window program behind its
// back. Xlib's own handlers print and exit() at the first error, from
// whatever thread meets it, with the program's threads still running: an
// error from a request on a window already gone (a wake-up SDL sends to its
// window races with the window's destruction on another connection) is
// logged and ignored instead, one on the program's own window destroyed by
// another program is ignored quietly (its destruction has its own line; while
// the window is being made, it ends the program), and a lost connection to
// the display saves what the program holds before it ends.
class DisplayGuard {
public:
    // Before SDL's video starts: SDL calls the handler it finds from its own.
    // `lastWords` runs when the display connection is lost, on the thread
    // that finds it lost (the other threads stopped in the meantime), and
    // returns the status the program then ends with.
    static void install(std::function<int()> lastWords);

    // What asking the X display found.
    enum class XAnswer {
        NoDisplay,  // no X display to ask (DISPLAY unset, no X11 support)
        Answered,   // the server answered: the connection is held (releaseXDisplay)
        Refused,    // the server answered with a refusal (no authorisation...)
        Absent,     // nothing takes the connection: no server there
        Cut,        // the server took the connections but closed them unanswered
    };

    // Connects to the X display DISPLAY names. Blocks for as long as a
    // server takes the connection without answering it (a stopped server, a
    // stalled remote session). A connection the server closes before it
    // answers is tried again for up to `retryFor` seconds: an X server with
    // no client left resets, and drops the connections it took meanwhile.
    // Unless it answered, `why` says what the connection met (the sockets
    // tried and their errors, or the server's own reason).
    //
    // The connection it answered is held until releaseXDisplay(): while a
    // client stays, the server does not reset under the connections a video
    // start makes next.
    static XAnswer askXDisplay(double retryFor, std::string* why);
    static void releaseXDisplay();

    // The window whose destruction by another program destroyedOutside()
    // reports (null: none, before the program destroys its own); SDL hands
    // the display's own events over from now on.
    static void watch(SDL_Window* window);

    // While alive, the program is making its window: from before SDL makes
    // its X window until it is shown. An error then on a window of the
    // program's own connection can only mean that another program destroyed
    // it, and SDL would go on into a window that is not there (a crash where
    // it reads the window's attributes, a wait for ever for its map): the
    // program ends instead, with a line saying so and the status its save
    // gives, as when the display is lost.
    class MakingWindow {
    public:
        MakingWindow();
        ~MakingWindow();
        MakingWindow(const MakingWindow&) = delete;
        MakingWindow& operator=(const MakingWindow&) = delete;
    };

    // Shows the window being made. SDL waits for its map, which never comes
    // to a window destroyed meanwhile, asking nothing of the window and
    // holding its connection while it waits: the window is watched from a
    // connection of the thread's own meanwhile, and its destruction ends the
    // program as above.
    static void showWindow(SDL_Window* window);

    // In a process of its own that shows a message box (forked from the
    // program, see Application::showMessage): an error on its window, or its
    // connection lost, means another program took the box away, and SDL would
    // wait for ever for the box's next event. `takenAway` is told how, then
    // the process ends with status 1. Async-signal-safe, for a fork handler.
    static void guardMessageBoxProcess(void (*takenAway)(const char* how));

    // Whether `event` says the watched window was destroyed (not by us).
    // `drawnInto` is the program's window: when SDL has made its X window
    // anew meanwhile (as an OpenGL renderer does), the old one's destruction
    // is SDL's, and the new one is watched from then on.
    static bool destroyedOutside(const SDL_Event& event, SDL_Window* drawnInto);
};

}  // namespace cocos2d
