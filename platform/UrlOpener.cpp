#include "UrlOpener.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StandInControl.h"
#include "base/ccLog.h"
#include "network/WebAddress.h"
#include "platform/ProcessSignals.h"

namespace {

struct State {
    bool captureInstalled = false;
    int launch = -1;  // -1: follow window mode
    std::vector<std::string> opened;
};

State& state()
{
    static State s;
    return s;
}

// Closes every descriptor from 3 up, where a file the game opened without
// close-on-exec would otherwise pass to the child's program.
void closeInheritedFiles()
{
    if (::close_range(3, ~0U, 0) == 0) return;
    const long limit = ::sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (limit > 0 && limit < 65536 ? limit : 65536); ++fd) {
        ::close(int(fd));
    }
}

// Double fork so the browser launcher is never left as a zombie of ours.
void launchBrowser(const std::string& url)
{
    pid_t child = ::fork();
    if (child < 0) {
        cocos2d::log("url: cannot start the browser");
        return;
    }
    if (child == 0) {
        pid_t grandchild = ::fork();
        if (grandchild == 0) {
            // The browser gets the signals as a program started from a
            // desktop does, and none of the game's files (fonts, the data
            // folder's lock, sockets): only async-signal-safe calls here.
            cocos2d::ProcessSignals::restoreForChild();
            closeInheritedFiles();
            int devnull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
            if (devnull >= 0) {
                ::dup2(devnull, 0);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
            }
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
            ::execvp("xdg-open", argv);
            ::_exit(127);
        }
        ::_exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

const char* UrlOpener::captureScheme() { return "BrackenfoldCapture://"; }

bool UrlOpener::canOpen(const std::string& url)
{
    if (url == captureScheme()) return state().captureInstalled;
    return cocos2d::network::isWebAddress(url);
}

bool UrlOpener::open(const std::string& url)
{
    if (!canOpen(url)) {
        cocos2d::log("url: not opening '%s'", cocos2d::escapeForLog(url).c_str());
        return false;
    }
    state().opened.push_back(url);
    cocos2d::log("url: open %s", cocos2d::escapeForLog(url).c_str());
    bool launch = state().launch == -1 ? standin::isWindowed() : state().launch == 1;
    if (launch && cocos2d::network::isWebAddress(url)) launchBrowser(url);
    return true;
}

void UrlOpener::setCaptureAppInstalled(bool installed) { state().captureInstalled = installed; }

bool UrlOpener::captureAppInstalled() { return state().captureInstalled; }

std::vector<std::string> UrlOpener::openedUrls() { return state().opened; }

void UrlOpener::clearOpened() { state().opened.clear(); }

void UrlOpener::setLaunchBrowser(bool launch) { state().launch = launch ? 1 : 0; }
