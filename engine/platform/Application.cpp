#include "platform/Application.h"

#include <SDL.h>
#include <malloc.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <new>
#include <thread>

#include "base/Director.h"
#include "base/ccLog.h"
#include "platform/DisplayGuard.h"
#include "platform/GLView.h"
#include "platform/ProcessSignals.h"
#include "platform/StateLock.h"

namespace cocos2d {

Application* Application::s_instance = nullptr;

namespace {

// How long a save at exit waits for the loop to let go of the state: the
// loop holds it for a frame's work at most, unless it is stuck elsewhere.
constexpr double kStateWithin = 2.0;

std::mutex s_saveMutex;
std::function<int()> s_saveAtExit;
// The status of the save at the end of play (-1: not made yet): once it is
// made, what ends the program meanwhile (a teardown stuck in a frozen
// display) ends it with that status, without saving again.
std::atomic<int> s_savedAtEnd{-1};
// The line the program ends with, and whether it was said.
std::mutex s_lastWordsMutex;
std::string s_lastWords;
bool s_lastWordsSaid = false;

// The hook, or going to the background without one (which saves).
int saveThroughTheHook()
{
    std::function<int()> save;
    {
        std::lock_guard<std::mutex> lock(s_saveMutex);
        save = s_saveAtExit;
    }
    if (save) {
        return save();
    }
    if (Application* app = Application::getInstance()) {
        app->applicationDidEnterBackground();
    }
    return 0;
}

// On X11, SDL shows its message box from a process of its own, forked from
// the thread that asks for the box and waited for there. A game refused at
// start-up may be ended while its box is up (a session that logs out, a
// launcher that stops it, kill -9), and that box must not stay on screen,
// owned by nobody: the box's process is told to die with the thread that
// forked it. Only forks made by showMessage's own call are touched (the
// browser opener forks too, and its browser outlives the game on purpose).
thread_local bool t_showingMessage = false;
std::atomic<pid_t> s_messageParent{0};
// Set by the box's process when another program took the box away (it says
// how itself): shared with it, so that the game does not take the box's end
// for a failure to show it.
std::atomic<bool>* s_boxTakenAway = nullptr;
static_assert(std::atomic<bool>::is_always_lock_free, "a flag shared between processes takes no lock");

// In the box's process: SDL's wait for the box's next event would never end.
void boxTakenAway(const char* how)
{
    log("the message box was taken away: %s", how);
    if (s_boxTakenAway) {
        s_boxTakenAway->store(true);
    }
}

// Runs in every child of a fork, in the child, before fork() returns there:
// async-signal-safe calls only.
extern "C" void tieMessageBoxToItsGame()
{
    if (!t_showingMessage) {
        return;
    }
    const int savedErrno = errno;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The game may have ended between the fork and the call above, too soon
    // for the death signal: the box's process then belongs to another parent.
    if (::getppid() != s_messageParent.load()) {
        ::_exit(0);
    }
    DisplayGuard::guardMessageBoxProcess(boxTakenAway);
    errno = savedErrno;
}

}  // namespace

Application::Application()
{
    s_instance = this;
#ifdef M_MMAP_THRESHOLD
    // Pictures and text textures are large blocks that come and go with the
    // screens. A fixed threshold has the C library map each of them on its
    // own and hand it back when it is freed; left to raise the threshold by
    // itself, it soon carves them from the heap, whose freed gaps the
    // process keeps (+9 MB over a long session headless).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

Application::~Application()
{
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

Application* Application::getInstance()
{
    return s_instance;
}

void Application::applicationScreenSizeChanged(int /*width*/, int /*height*/) {}

void Application::setAnimationInterval(double seconds)
{
    Director::getInstance()->setAnimationInterval(seconds);
}

void Application::runFrames(GLView* view, double seconds)
{
    Director* director = Director::getInstance();
    using Clock = std::chrono::steady_clock;
    // The pace carries over from one call to the next (a script's steps).
    static Clock::time_point next = Clock::now();
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(std::min(seconds, 1.0e7)));
    while (!view->windowShouldClose() && !director->isEnding()) {
        auto now = Clock::now();
        if (next < now) {
            // Running late: start pacing afresh instead of racing to catch up.
            next = now;
        }
        // Never more frames than the frame rate, whatever input arrives.
        {
            const StateLock::Released released;
            std::this_thread::sleep_until(next);
        }
        director->mainLoop();
        ProcessSignals::setFrameCounts(director->getTotalFrames(), director->getDrawnFrames());
        next += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        now = Clock::now();
        if (next >= deadline) {
            break;
        }
        const double idle = director->getIdleTime();
        // A close seen by this frame ends the loop now, not after the sleep.
        if (idle > 0 && !view->windowShouldClose()) {
            // Nothing moves and nothing is due: sleep until input or the next
            // timer; the frame after it gets the real time that passed.
            const double untilNext = std::chrono::duration<double>(next - now).count();
            const double untilDeadline = std::chrono::duration<double>(deadline - now).count();
            view->waitEvents(std::min(std::max(idle, untilNext), untilDeadline));
        }
    }
}

bool Application::showMessage(const std::string& title, const std::string& text)
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (const int error = pthread_atfork(nullptr, nullptr, tieMessageBoxToItsGame)) {
            log("cannot tie a message box to the game (%d): it may outlive the game", error);
        }
        void* shared = ::mmap(nullptr, sizeof(std::atomic<bool>), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared != MAP_FAILED) {
            s_boxTakenAway = new (shared) std::atomic<bool>(false);
        }
    });
    s_messageParent.store(::getpid());
    if (s_boxTakenAway) {
        s_boxTakenAway->store(false);
    }
    int shown;
    {
        // Nothing cuts the box's wait short: a quit signal meanwhile ends the
        // program, which has nothing to save while it shows one.
        const ProcessSignals::EndAtOnce endAtOnce;
        t_showingMessage = true;
        shown = SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
        t_showingMessage = false;
    }
    if (shown != 0) {
        if (!s_boxTakenAway || !s_boxTakenAway->load()) {
            log("cannot show a message box: %s", SDL_GetError());
        }
        return false;
    }
    return true;
}

void Application::setSaveAtExit(std::function<int()> save)
{
    std::lock_guard<std::mutex> lock(s_saveMutex);
    s_saveAtExit = std::move(save);
}

int Application::saveAtExit()
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(kStateWithin));
    // A short wait at a time: the loop's thread may meanwhile save at the end
    // of play and go on into its teardown, still holding the state.
    for (;;) {
        const int saved = s_savedAtEnd.load();
        if (saved >= 0) {
            return saved;
        }
        if (StateLock::tryLockFor(0.05)) {
            break;
        }
        if (Clock::now() >= deadline) {
            log("what the program holds could not be saved: its loop did not let go of it within %g s",
                kStateWithin);
            return kExitNotSaved;
        }
    }
    const int saved = s_savedAtEnd.load();
    const int status = saved >= 0 ? saved : saveThroughTheHook();
    StateLock::unlock();
    return status;
}

int Application::saveAtEndOfPlay()
{
    const StateLock::Held state;
    const int status = saveThroughTheHook();
    s_savedAtEnd.store(status);
    return status;
}

void Application::setLastWords(const std::string& line)
{
    std::lock_guard<std::mutex> lock(s_lastWordsMutex);
    s_lastWords = line;
}

void Application::sayLastWords()
{
    std::lock_guard<std::mutex> lock(s_lastWordsMutex);
    if (!s_lastWordsSaid && !s_lastWords.empty()) {
        s_lastWordsSaid = true;
        std::fprintf(stderr, "%s\n", s_lastWords.c_str());
        std::fflush(stderr);
    }
}

void Application::endSaved(const char* why)
{
    log("%s", why);
    const int status = saveAtExit();
    sayLastWords();
    std::fflush(nullptr);
    // Not exit(): the loop's thread may be inside the display's library, and
    // what the program holds is saved already.
    ::_exit(status);
}

int Application::run()
{
    // The loop's thread owns the state; it lets go around display calls.
    const StateLock::Held state;
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        return 1;
    }
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view) {
        log("Application::run: no view to run in");
        return 1;
    }
    view->retain();
    runFrames(view);
    director->purgeDirector();
    view->release();
    return 0;
}

}  // namespace cocos2d
