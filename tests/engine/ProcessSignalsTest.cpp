#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/FileUtils.h"
#include "platform/ProcessSignals.h"

using cocos2d::FileUtils;
using cocos2d::ProcessSignals;
namespace fs = std::filesystem;

namespace {

enum class Action { Default, Ignored, Handled };

Action actionOf(int signal)
{
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) return Action::Ignored;
    if (current.sa_handler == SIG_DFL) return Action::Default;
    return Action::Handled;
}

const char* nameOf(Action action)
{
    switch (action) {
    case Action::Default: return "default";
    case Action::Ignored: return "ignored";
    case Action::Handled: return "handled";
    }
    return "?";
}

struct Expected {
    int signal;
    Action atStart;  // what the child sets before the calls
    Action after;    // what it must find after them
};

// Everything read from `fd` until its writers have all closed it; then closes it.
std::string drain(int fd)
{
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
    close(fd);
    return text;
}

// Runs `body` in a child process of its own (signal actions and resource
// limits are process-wide) and returns what it reported, plus a line when the
// child did not end normally (a signal that killed it).
std::string runInChild(const std::function<std::string()>& body)
{
    int report[2];
    if (pipe(report) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(report[0]);
        const std::string found = body();
        const bool written = write(report[1], found.data(), found.size()) == ssize_t(found.size());
        _exit(written ? 0 : 1);
    }
    close(report[1]);
    std::string found = drain(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) {
        found += std::string("the child was killed by ") + strsignal(WTERMSIG(status)) + "\n";
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        found += "the child failed\n";
    }
    return found;
}

// Sets each signal as `atStart` says, makes the calls, and returns what was
// found where it differs from `after`, one line each.
std::string checkInChild(const std::vector<Expected>& table, const std::function<void()>& calls)
{
    return runInChild([&] {
        for (const Expected& row : table) {
            signal(row.signal, row.atStart == Action::Ignored ? SIG_IGN : SIG_DFL);
        }
        calls();
        std::string found;
        for (const Expected& row : table) {
            const Action action = actionOf(row.signal);
            if (action != row.after) {
                found += std::string(strsignal(row.signal)) + ": " + nameOf(action) + ", expected " +
                         nameOf(row.after) + "\n";
            }
        }
        return found;
    });
}

std::string contentOf(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> namesIn(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

// A signal the game was started with ignored (nohup, a background job) stays
// ignored; the others end the game through its handlers.
TEST(ProcessSignalsTest, InstallKeepsWhatWasIgnoredAtStart)
{
    EXPECT_EQ(checkInChild({{SIGHUP, Action::Ignored, Action::Ignored},
                            {SIGINT, Action::Ignored, Action::Ignored},
                            {SIGTERM, Action::Default, Action::Handled},
                            {SIGUSR1, Action::Default, Action::Handled}},
                           [] { ProcessSignals::install(); }),
              "");
    EXPECT_EQ(checkInChild({{SIGHUP, Action::Default, Action::Handled},
                            {SIGINT, Action::Default, Action::Handled},
                            {SIGTERM, Action::Ignored, Action::Ignored},
                            {SIGUSR1, Action::Ignored, Action::Ignored}},
                           [] { ProcessSignals::install(); }),
              "");
}

// A closed pipe and a file-size limit cost the game nothing; a program it
// starts gets SIGPIPE and SIGXFSZ as the game itself was given them, each on
// its own (one ignored at start, the other not).
TEST(ProcessSignalsTest, FailedWritesIgnoredAndChildrenGetWhatTheGameWasGiven)
{
    for (const Action pipeAtStart : {Action::Default, Action::Ignored}) {
        for (const Action sizeAtStart : {Action::Default, Action::Ignored}) {
            SCOPED_TRACE(std::string("SIGPIPE ") + nameOf(pipeAtStart) + ", SIGXFSZ " + nameOf(sizeAtStart));
            EXPECT_EQ(checkInChild({{SIGPIPE, pipeAtStart, Action::Ignored}, {SIGXFSZ, sizeAtStart, Action::Ignored}},
                                   [] { ProcessSignals::ignoreClosedPipes(); }),
                      "");
            EXPECT_EQ(checkInChild({{SIGPIPE, pipeAtStart, pipeAtStart}, {SIGXFSZ, sizeAtStart, sizeAtStart}},
                                   [] {
                                       ProcessSignals::ignoreClosedPipes();
                                       ProcessSignals::restoreForChild();
                                   }),
                      "");
        }
    }
}

// Under a file-size limit (ulimit -f, a unit's LimitFSIZE=) a save larger than
// the limit fails with a log line, as on a full disk: the store on disk stays
// the old whole one, its temporary file goes, and a later save that fits
// goes through.
TEST(ProcessSignalsTest, SaveOverTheFileSizeLimitFailsAndKeepsTheOldStore)
{
    char pattern[] = "/tmp/zq-fsize-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    const fs::path store = dir / "UserDefault.xml";
    const std::string old(600, 'o');
    const std::string tooLarge(4096, 'n');
    const std::string fits(300, 'f');
    // Written plainly: a save here would set this process's draw of temporary
    // names, which every later forked test would then repeat.
    std::ofstream(store, std::ios::binary) << old;

    int logPipe[2];
    ASSERT_EQ(pipe(logPipe), 0);
    const std::string found = runInChild([&] {
        close(logPipe[0]);
        dup2(logPipe[1], STDERR_FILENO);
        close(logPipe[1]);
        signal(SIGXFSZ, SIG_DFL);
        ProcessSignals::ignoreClosedPipes();
        struct rlimit limit {};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1024;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("no file-size limit\n");
        std::string problems;
        for (int attempt = 1; attempt <= 2; ++attempt) {
            if (FileUtils::writeFileDurably(store.string(), tooLarge)) {
                problems += "a save past the limit succeeded\n";
            }
            if (contentOf(store) != old) problems += "the old store is not whole\n";
            if (namesIn(dir) != std::vector<std::string>{"UserDefault.xml"}) problems += "a file was left beside it\n";
        }
        if (!FileUtils::writeFileDurably(store.string(), fits)) problems += "a save within the limit failed\n";
        return problems;
    });
    close(logPipe[1]);
    const std::string logged = drain(logPipe[0]);

    EXPECT_EQ(found, "");
    EXPECT_EQ(contentOf(store), fits);
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"UserDefault.xml"});
    const std::string line = "cannot save \"" + store.string() + "\": " + std::strerror(EFBIG);
    size_t lines = 0;
    for (size_t at = logged.find(line); at != std::string::npos; at = logged.find(line, at + 1)) ++lines;
    EXPECT_EQ(lines, 2u) << logged;
    fs::remove_all(dir);
}

// A quit the loop does not carry out (stuck in a display that stopped
// answering) is carried out by the quit watch, once its time is up, counted
// from the request (or from the watch's start for a request that came first),
// and it is told how long that was; one the loop carries out in time, or no
// quit at all, leaves the watch idle.
TEST(ProcessSignalsTest, QuitWatchCarriesOutOnlyAQuitTheLoopLeftUndone)
{
    struct Case {
        const char* name;
        bool quitBeforeWatch;  // the signal came before the watch started
        double quitAfter;      // seconds from the watch's start to the signal
        bool quit;             // a quit signal comes at all
        bool stopInTime;       // the loop ends (stopQuitWatch) right after the signal
        bool carriedOut;
    };
    const Case cases[] = {
        {"stuck loop", false, 0, true, false, true},
        {"quit before the watch, stuck loop", true, 0, true, false, true},
        {"quit long after the watch started, stuck loop", false, 0.5, true, false, true},
        {"loop ends in time", false, 0, true, true, false},
        {"no quit", false, 0, false, false, false},
    };
    constexpr double kWithin = 0.3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string found = runInChild([&c] {
            using Clock = std::chrono::steady_clock;
            signal(SIGTERM, SIG_DFL);
            ProcessSignals::install();
            static std::atomic<int> calls{0};
            static std::atomic<double> waited{-1};
            static std::atomic<Clock::rep> calledAt{0};
            if (c.quitBeforeWatch) raise(SIGTERM);
            // The moment the quit counts from, read before it.
            auto from = Clock::now();
            ProcessSignals::startQuitWatch(kWithin, [](double seconds) {
                waited.store(seconds);
                calledAt.store(Clock::now().time_since_epoch().count());
                ++calls;
            });
            if (c.quit && !c.quitBeforeWatch) {
                std::this_thread::sleep_for(std::chrono::duration<double>(c.quitAfter));
                from = Clock::now();
                raise(SIGTERM);
            }
            if (c.stopInTime) ProcessSignals::stopQuitWatch();
            // Long past the watch's time (a busy machine included), but for a
            // call that never comes.
            const auto deadline = Clock::now() + std::chrono::seconds(c.carriedOut ? 30 : 1);
            while (calls.load() == 0 && Clock::now() < deadline) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ProcessSignals::stopQuitWatch();
            const int seen = calls.load();
            if (seen != (c.carriedOut ? 1 : 0)) return "carried out " + std::to_string(seen) + " times\n";
            if (!seen) return std::string();
            // Never before its time, and what it was told is the time since
            // the request, as this process saw it pass.
            const double passed =
                std::chrono::duration<double>(Clock::time_point(Clock::duration(calledAt.load())) - from).count();
            std::ostringstream out;
            if (passed < kWithin) out << "carried out " << passed << " s after the quit\n";
            if (waited.load() < kWithin || waited.load() > passed) {
                out << "told " << waited.load() << " s had passed, with " << passed << " s since the quit\n";
            }
            return out.str();
        });
        EXPECT_EQ(found, "");
    }
}

}  // namespace
