#pragma once

#include <csignal>
#include <functional>

namespace cocos2d {

// The signals a window program answers. SIGTERM, SIGINT and SIGHUP ask it to
// quit, as closing its window does; SIGUSR1 prints "frames: run N drawn M" on
// standard error (window benchmarks). Programs that never install them
// (headless runs, tests) keep the default actions.
class ProcessSignals {
public:
    // A write to a pipe or socket whose reader has gone fails (EPIPE) instead
    // of ending the program (SIGPIPE), and so does a write past the file-size
    // limit the game was started under (EFBIG instead of SIGXFSZ): a log
    // reader that quit or a log file grown to the limit must cost no save,
    // and a save that fails keeps the store it had. For every program, window
    // or headless, from its start.
    static void ignoreClosedPipes();
    // In a child between fork and exec (async-signal-safe): the program it
    // starts gets SIGPIPE's and SIGXFSZ's default actions back (an ignored
    // signal stays ignored across exec) and no signal held back. Signals
    // ignored since the game started (nohup) stay ignored for it too.
    static void restoreForChild();

    // Installs the handlers; later calls do nothing. Also keeps SDL from
    // installing handlers of its own, so it belongs before SDL starts. A
    // signal the program was started with ignored (nohup) stays ignored.
    static void install();
    // True once SIGTERM, SIGINT or SIGHUP arrived.
    static bool quitRequested();
    // What SIGUSR1 reports: the frames run and drawn, and the window
    // renderer's texture copies as the last frame was shown: those it holds,
    // those of them let go and not yet freed, and those freed so far.
    static void setFrameCounts(unsigned int run, unsigned int drawn);
    static void setTextureCopies(unsigned int copies, unsigned int waiting, unsigned int freed);

    // Calls `wake` on a thread of its own after each quit signal until
    // stopWaking(): a handler may only set a flag, so the thread is what
    // wakes a loop asleep in an event wait.
    static void startWaking(std::function<void()> wake);
    static void stopWaking();

    // Calls `carryOut` on a thread of its own when a quit signal has not been
    // followed by stopQuitWatch() within `seconds`: a loop stuck in a call
    // that never returns (a display that stopped answering) cannot carry the
    // quit out itself. `carryOut` is meant to save and end the process; it is
    // given the seconds that passed since the quit request, on the monotonic
    // clock. A quit that came before the call counts from the call. Later
    // calls do nothing until stopQuitWatch(), which waits for a `carryOut`
    // under way.
    static void startQuitWatch(double seconds, std::function<void(double)> carryOut);
    static void stopQuitWatch();

    // While it lives, the quit signals the program handles end it at once,
    // by their default action: for a wait that nothing else can cut short
    // when nothing is left to save (a message box before the game starts).
    class EndAtOnce {
    public:
        EndAtOnce();
        ~EndAtOnce();
        EndAtOnce(const EndAtOnce&) = delete;
        EndAtOnce& operator=(const EndAtOnce&) = delete;

    private:
        bool _handled[3] = {};
    };

    // Holds the handled signals back on the calling thread while it lives,
    // so that they never cut a wait there short (a frame report must not cost
    // a frame or stretch the sleep); the waking thread takes them meanwhile.
    class HeldBack {
    public:
        HeldBack();
        ~HeldBack();
        HeldBack(const HeldBack&) = delete;
        HeldBack& operator=(const HeldBack&) = delete;

    private:
        sigset_t _previous;
        bool _held = false;
    };
};

}  // namespace cocos2d
