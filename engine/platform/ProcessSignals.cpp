#include "platform/ProcessSignals.h"

#include <SDL.h>
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "base/ccLog.h"

namespace cocos2d {

// How a quit signal reaches a loop asleep in SDL's event wait. A handler may
// call nothing but async-signal-safe functions, and pushing an SDL event is
// not one. So the handler sets a flag and writes a byte into a pipe; a thread
// of our own, blocked reading that pipe, wakes the loop the way any other
// thread would (WindowView pushes a quit event). Polling the X connection and
// the pipe ourselves in place of SDL's wait would tie the loop to one video
// backend and to SDL's internal queueing; a wait cut into slices would wake
// the sleeping game many times a second. The loop also reads the flag itself,
// so a quit that arrives before the window opens, or whose event SDL could
// not queue, still ends it at its next turn.
namespace {

const int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<unsigned int>::is_always_lock_free &&
                  std::atomic<long long>::is_always_lock_free,
              "the signal handlers touch these atomics");
std::atomic<bool> s_quitRequested{false};
// When the first quit request came, in nanoseconds of the monotonic clock
// (0: none yet): the watch's time counts from the request itself, not from
// when its thread got to run, which a busy machine may delay.
std::atomic<long long> s_quitRequestedAt{0};
std::atomic<unsigned int> s_framesRun{0};
std::atomic<unsigned int> s_framesDrawn{0};
std::atomic<unsigned int> s_textureCopies{0};
std::atomic<unsigned int> s_copiesWaiting{0};
std::atomic<unsigned int> s_copiesFreed{0};
// The read end blocks (the waking thread sleeps on it); the write end does
// not: a handler must never block, and a full pipe wakes the reader anyway.
int s_wakePipe[2] = {-1, -1};

std::mutex s_wakingMutex;
std::thread s_waking;
std::atomic<bool> s_stopWaking{false};

// The quit watch: a handler posts the semaphore (sem_post is
// async-signal-safe), the watch's thread waits for it, then gives the loop
// its time to end.
sem_t s_quitPosted;
std::atomic<bool> s_quitPostedReady{false};
std::mutex s_watchControl;  // starts and stops
std::mutex s_watchMutex;
std::condition_variable s_watchStopped;
bool s_stopWatch = false;
std::thread s_watch;

// The signals a write that cannot go through sends: to a pipe whose reader
// has gone (SIGPIPE), past the file-size limit a launcher set (SIGXFSZ, from
// `ulimit -f` or a unit's LimitFSIZE=). Ignored, the write fails instead (EPIPE,
// EFBIG), which a save already survives: it keeps what it had on disk.
const int kWriteSignals[] = {SIGPIPE, SIGXFSZ};
constexpr size_t kWriteSignalCount = sizeof kWriteSignals / sizeof kWriteSignals[0];

// Which of them the programs the game starts get back at their default
// action: not one the game itself was started with ignored.
bool s_defaultForChildren[kWriteSignalCount] = {};

// The steady clock's count, read the way a handler may (clock_gettime is
// async-signal-safe); steady_clock reads the same clock on Linux.
long long monotonicNow()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

extern "C" void onQuitSignal(int)
{
    const int savedErrno = errno;
    long long none = 0;
    s_quitRequestedAt.compare_exchange_strong(none, monotonicNow());
    s_quitRequested.store(true);
    const char byte = 'q';
    [[maybe_unused]] ssize_t written = ::write(s_wakePipe[1], &byte, 1);
    if (s_quitPostedReady.load()) {
        sem_post(&s_quitPosted);
    }
    errno = savedErrno;
}

void appendText(char* buffer, size_t* length, const char* text)
{
    while (*text) {
        buffer[(*length)++] = *text++;
    }
}

void appendNumber(char* buffer, size_t* length, unsigned int value)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value && n < 12);
    while (n) {
        buffer[(*length)++] = digits[--n];
    }
}

extern "C" void reportFrames(int)
{
    // Async-signal-safe: no stdio, no allocation.
    const int savedErrno = errno;
    char line[128];
    size_t length = 0;
    appendText(line, &length, "frames: run ");
    appendNumber(line, &length, s_framesRun.load());
    appendText(line, &length, " drawn ");
    appendNumber(line, &length, s_framesDrawn.load());
    appendText(line, &length, " copies ");
    appendNumber(line, &length, s_textureCopies.load());
    appendText(line, &length, " waiting ");
    appendNumber(line, &length, s_copiesWaiting.load());
    appendText(line, &length, " freed ");
    appendNumber(line, &length, s_copiesFreed.load());
    line[length++] = '\n';
    [[maybe_unused]] ssize_t written = ::write(STDERR_FILENO, line, length);
    errno = savedErrno;
}

sigset_t handledSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : kQuitSignals) {
        sigaddset(&set, signal);
    }
    sigaddset(&set, SIGUSR1);
    return set;
}

// Installs `handler` unless the program was started with the signal ignored.
void handle(int signal, void (*handler)(int))
{
    struct sigaction previous {};
    if (sigaction(signal, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Other threads' blocking calls carry on; the event wait never sees these
    // signals (HeldBack).
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

void wakeOnQuit(const std::function<void()>& wake)
{
    // The thread that takes the signals while the loop's thread holds them back.
    const sigset_t set = handledSignals();
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    char bytes[64];
    for (;;) {
        const ssize_t n = ::read(s_wakePipe[0], bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0 || s_stopWaking.load()) {
            return;
        }
        wake();
    }
}

void watchQuit(double seconds, long long startedAt, const std::function<void(double)>& carryOut)
{
    while (sem_wait(&s_quitPosted) != 0) {
        if (errno != EINTR) {
            log("ProcessSignals: the quit watch stops (%d)", errno);
            return;
        }
    }
    // A request older than the watch counts from the watch's start.
    const long long from = std::max(s_quitRequestedAt.load(), startedAt);
    using Clock = std::chrono::steady_clock;
    const Clock::time_point due(std::chrono::duration_cast<Clock::duration>(
        std::chrono::nanoseconds(from) + std::chrono::duration<double>(seconds)));
    std::unique_lock<std::mutex> lock(s_watchMutex);
    if (s_watchStopped.wait_until(lock, due, [] { return s_stopWatch; })) {
        return;
    }
    lock.unlock();
    carryOut(double(monotonicNow() - from) / 1e9);
}

}  // namespace

void ProcessSignals::ignoreClosedPipes()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kWriteSignalCount; ++i) {
        struct sigaction previous {};
        if (sigaction(kWriteSignals[i], &action, &previous) == 0) {
            s_defaultForChildren[i] = previous.sa_handler != SIG_IGN;
        }
    }
}

void ProcessSignals::restoreForChild()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kWriteSignalCount; ++i) {
        if (s_defaultForChildren[i]) {
            sigaction(kWriteSignals[i], &action, nullptr);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

void ProcessSignals::install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // SDL would otherwise turn SIGINT and SIGTERM into a quit event of its
        // own, but only when no handler is installed when it starts, and only
        // at its next look at its queue.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (sem_init(&s_quitPosted, 0, 0) == 0) {
            s_quitPostedReady.store(true);
        } else {
            log("ProcessSignals: no quit watch (%d); a quit waits for the window's loop", errno);
        }
        if (::pipe2(s_wakePipe, O_CLOEXEC) != 0 || ::fcntl(s_wakePipe[1], F_SETFL, O_NONBLOCK) != 0) {
            log("ProcessSignals: no wake-up pipe (%d); a quit signal ends the window at its next frame", errno);
        }
        for (int signal : kQuitSignals) {
            handle(signal, onQuitSignal);
        }
        handle(SIGUSR1, reportFrames);
    });
}

bool ProcessSignals::quitRequested()
{
    return s_quitRequested.load();
}

void ProcessSignals::setFrameCounts(unsigned int run, unsigned int drawn)
{
    s_framesRun.store(run);
    s_framesDrawn.store(drawn);
}

void ProcessSignals::setTextureCopies(unsigned int copies, unsigned int waiting, unsigned int freed)
{
    s_textureCopies.store(copies);
    s_copiesWaiting.store(waiting);
    s_copiesFreed.store(freed);
}

void ProcessSignals::startWaking(std::function<void()> wake)
{
    std::lock_guard<std::mutex> lock(s_wakingMutex);
    if (s_waking.joinable() || s_wakePipe[0] < 0) {
        return;
    }
    s_stopWaking.store(false);
    s_waking = std::thread([wake = std::move(wake)] { wakeOnQuit(wake); });
    // A thread still joinable when the program ends through exit() (a
    // library's fatal error handler) would abort it instead.
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit([] { stopWaking(); }); });
}

void ProcessSignals::stopWaking()
{
    std::lock_guard<std::mutex> lock(s_wakingMutex);
    if (!s_waking.joinable()) {
        return;
    }
    s_stopWaking.store(true);
    if (s_waking.get_id() == std::this_thread::get_id()) {
        s_waking.detach();  // exit() called from the thread itself
        return;
    }
    const char byte = 's';
    [[maybe_unused]] ssize_t written = ::write(s_wakePipe[1], &byte, 1);
    s_waking.join();
}

void ProcessSignals::startQuitWatch(double seconds, std::function<void(double)> carryOut)
{
    const long long startedAt = monotonicNow();
    std::lock_guard<std::mutex> control(s_watchControl);
    if (s_watch.joinable() || !s_quitPostedReady.load()) {
        return;
    }
    // Posts left from an earlier watch count as one quit, if one came.
    while (sem_trywait(&s_quitPosted) == 0) {
    }
    if (s_quitRequested.load()) {
        sem_post(&s_quitPosted);
    }
    {
        std::lock_guard<std::mutex> watchLock(s_watchMutex);
        s_stopWatch = false;
    }
    s_watch = std::thread(
        [seconds, startedAt, carryOut = std::move(carryOut)] { watchQuit(seconds, startedAt, carryOut); });
    static std::once_flag atExit;
    std::call_once(atExit, [] { std::atexit([] { stopQuitWatch(); }); });
}

void ProcessSignals::stopQuitWatch()
{
    std::lock_guard<std::mutex> control(s_watchControl);
    if (!s_watch.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> watchLock(s_watchMutex);
        s_stopWatch = true;
    }
    s_watchStopped.notify_all();
    if (s_watch.get_id() == std::this_thread::get_id()) {
        s_watch.detach();  // exit() called from the watch's own carryOut
        return;
    }
    sem_post(&s_quitPosted);
    s_watch.join();
}

ProcessSignals::EndAtOnce::EndAtOnce()
{
    static_assert(sizeof _handled / sizeof _handled[0] == sizeof kQuitSignals / sizeof kQuitSignals[0],
                  "one flag per quit signal");
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (size_t i = 0; i < sizeof kQuitSignals / sizeof kQuitSignals[0]; ++i) {
        struct sigaction current {};
        _handled[i] = sigaction(kQuitSignals[i], nullptr, &current) == 0 && current.sa_handler == onQuitSignal;
        if (_handled[i]) {
            sigaction(kQuitSignals[i], &fallback, nullptr);
        }
    }
    // One that came before ends the program now.
    if (s_quitRequested.load()) {
        for (size_t i = 0; i < sizeof kQuitSignals / sizeof kQuitSignals[0]; ++i) {
            if (_handled[i]) {
                ::raise(kQuitSignals[i]);
            }
        }
    }
}

ProcessSignals::EndAtOnce::~EndAtOnce()
{
    for (size_t i = 0; i < sizeof kQuitSignals / sizeof kQuitSignals[0]; ++i) {
        if (_handled[i]) {
            handle(kQuitSignals[i], onQuitSignal);
        }
    }
}

ProcessSignals::HeldBack::HeldBack()
{
    // Only while a thread is there to take them: else they would wait for the
    // end of the wait.
    std::lock_guard<std::mutex> lock(s_wakingMutex);
    if (s_waking.joinable()) {
        const sigset_t set = handledSignals();
        _held = pthread_sigmask(SIG_BLOCK, &set, &_previous) == 0;
    }
}

ProcessSignals::HeldBack::~HeldBack()
{
    if (_held) {
        pthread_sigmask(SIG_SETMASK, &_previous, nullptr);
    }
}

}  // namespace cocos2d
