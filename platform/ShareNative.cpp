/*
 * Records launch settings for the sharing service and matches incoming addresses against
 * registered URL schemes. All data sits in a process-wide state. The sign-on and web-login calls
 * only write a log line. applicationDidBecomeActive only counts its calls.
 */
#include "ShareNative.h"

#include "base/ccLog.h"

namespace {
struct State {
    std::string appKey;
    std::vector<std::string> schemes;
    int becameActive = 0;
};
State& state()
{
    static State s;
    return s;
}
}  // namespace

void ShareNative::setAppKey(const std::string& appKey) { state().appKey = appKey; }

void ShareNative::openSingleSignOnForSina(const std::string& redirectUrl)
{
    cocos2d::log("share: single sign-on for Sina Weibo (redirect '%s')", redirectUrl.c_str());
}

void ShareNative::allowQQLoginInWebView(bool allow)
{
    cocos2d::log("share: QQ login in a web view %s", allow ? "allowed" : "not allowed");
}

bool ShareNative::handleOpenURL(const std::string& url)
{
    for (auto& scheme : state().schemes) {
        std::string prefix = scheme + "://";
        if (url.compare(0, prefix.size(), prefix) == 0) return true;
    }
    return false;
}

void ShareNative::applicationDidBecomeActive() { ++state().becameActive; }

void ShareNative::setUrlSchemes(const std::vector<std::string>& schemes) { state().schemes = schemes; }

std::string ShareNative::appKey() { return state().appKey; }

int ShareNative::becameActiveCount() { return state().becameActive; }
