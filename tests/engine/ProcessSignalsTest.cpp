#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ProcessSignals.h"

using cocos2d::ProcessSignals;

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

// Sets each signal as `atStart` says in a child process of its own (the
// handlers are process-wide and installed once), makes the calls, and returns
// what the child found where it differs from `after`, one line each.
std::string checkInChild(const std::vector<Expected>& table, const std::function<void()>& calls)
{
    int report[2];
    if (pipe(report) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(report[0]);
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
        const bool written = write(report[1], found.data(), found.size()) == ssize_t(found.size());
        _exit(written ? 0 : 1);
    }
    close(report[1]);
    std::string found;
    char buffer[256];
    ssize_t n;
    while ((n = read(report[0], buffer, sizeof buffer)) > 0) found.append(buffer, size_t(n));
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) found += "the child failed\n";
    return found;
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

// A closed pipe costs the game nothing; a program it starts gets SIGPIPE as
// the game itself was given it.
TEST(ProcessSignalsTest, ClosedPipesIgnoredAndChildrenGetWhatTheGameWasGiven)
{
    for (const Action atStart : {Action::Default, Action::Ignored}) {
        SCOPED_TRACE(nameOf(atStart));
        EXPECT_EQ(checkInChild({{SIGPIPE, atStart, Action::Ignored}}, [] { ProcessSignals::ignoreClosedPipes(); }),
                  "");
        EXPECT_EQ(checkInChild({{SIGPIPE, atStart, atStart}},
                               [] {
                                   ProcessSignals::ignoreClosedPipes();
                                   ProcessSignals::restoreForChild();
                               }),
                  "");
    }
}

}  // namespace
