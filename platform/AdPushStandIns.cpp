#include "AdPushStandIns.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "AdBannerView.h"
#include "AdInterstitialManager.h"
#include "AdNetworkInterstitial.h"
#include "FirstPushService.h"
#include "NativeRandom.h"
#include "Notifications.h"
#include "SecondPushService.h"
#include "StandInControl.h"
#include "base/Director.h"

namespace standin {

namespace {

using Args = std::vector<std::string>;

bool fail(std::string* error, const std::string& message)
{
    if (error) *error = message;
    return false;
}

// Takes a base-10 number that must fill the whole text and lie in lo..hi inclusive; leading spaces
// pass, as strtoll skips them. "12x", an empty string or an out-of-range value leaves out
// untouched and returns false.
bool parseLong(const std::string& text, long long lo, long long hi, long long* out)
{
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool parsePairs(const Args& args, std::map<std::string, std::string>* out, std::string* error)
{
    for (const std::string& a : args) {
        // Only the first '=' splits, so "a=b=c" gives key a and value b=c. An empty value is
        // accepted, a later duplicate key overwrites, and pairs before a bad one stay in out.
        size_t eq = a.find('=');
        if (eq == std::string::npos || eq == 0) return fail(error, "expected KEY=VALUE, got \"" + a + "\"");
        (*out)[a.substr(0, eq)] = a.substr(eq + 1);
    }
    return true;
}

bool noArgs(const Args& a, std::string* e) { return a.empty() || fail(e, "takes no arguments"); }

std::shared_ptr<AdBannerView> banner(std::string* e)
{
    auto b = AdBannerView::current();
    // The error is set but the null result is still returned; callers test it with b &&.
    if (!b) fail(e, "no banner was created");
    return b;
}

}  // namespace

void installAdAndPushEvents()
{
    registerNativeEvent("ad-random", [](const Args& a, std::string* e) {
        long long v;
        // The range is exactly that of a 32-bit unsigned value, so the cast loses nothing.
        if (a.size() != 1 || !parseLong(a[0], 0, 0xffffffffLL, &v)) return fail(e, "usage: ad-random N (0..4294967295)");
        NativeRandom::forceNext(static_cast<std::uint32_t>(v));
        return true;
    });
    registerNativeEvent("interstitial-close", [](const Args& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        // The aggregator's interstitial is tried first; by short-circuit only one is closed per
        // event.
        return AdInterstitialManager::getInstance()->close() || AdNetworkInterstitial::closePresented() ||
               fail(e, "no interstitial on screen");
    });
    registerNativeEvent("interstitial-leave", [](const Args& a, std::string* e) {
        return noArgs(a, e) &&
               (AdNetworkInterstitial::leaveApplication() || fail(e, "no interstitial of the second network on screen"));
    });
    registerNativeEvent("ad2-fail", [](const Args& a, std::string* e) {
        long long n;
        // At most 1000 failures can be queued at once.
        if (a.size() != 1 || !parseLong(a[0], 0, 1000, &n)) return fail(e, "usage: ad2-fail COUNT");
        AdNetworkInterstitial::failNextLoads(static_cast<int>(n));
        return true;
    });
    registerNativeEvent("banner-fill", [](const Args& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        auto b = banner(e);
        // Works headless too, where loads never deliver, and succeeds again while an ad is already
        // held.
        return b && b->deliverAd();
    });
    registerNativeEvent("banner-remove", [](const Args& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        auto b = banner(e);
        return b && (b->removeAd() || fail(e, "the banner holds no ad"));
    });
    registerNativeEvent("banner-click", [](const Args& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        auto b = banner(e);
        return b && (b->click() || fail(e, "the banner is not on screen"));
    });
    registerNativeEvent("banner-browser-close", [](const Args& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        auto b = banner(e);
        return b && (b->closeBrowser() || fail(e, "no ad browser open"));
    });
    registerNativeEvent("push-points", [](const Args& a, std::string* e) {
        long long n;
        // Any int is accepted, negative included.
        if (a.size() != 1 || !parseLong(a[0], INT_MIN, INT_MAX, &n)) return fail(e, "usage: push-points N");
        return FirstPushService::deliverPoints(static_cast<int>(n)) || fail(e, "push service 1 was not started");
    });
    registerNativeEvent("push-message", [](const Args& a, std::string* e) {
        PushNotification n;
        n.name = SecondPushService::kNetworkDidReceiveMessage;
        // Extras are marked present only when pairs were given; success needs a positive result
        // from post.
        n.hasExtras = !a.empty();
        if (!parsePairs(a, &n.extras, e)) return false;
        return SecondPushService::post(n) > 0 || fail(e, "nobody listens to push service 2");
    });
    registerNativeEvent("remote-notification", [](const Args& a, std::string* e) {
        std::map<std::string, std::string> info;
        if (!parsePairs(a, &info, e)) return false;
        return Notifications::deliverRemoteNotification(info) || fail(e, "no application to receive it");
    });
    registerNativeEvent("check-engine", [](const Args& a, std::string* e) {
        if (a.size() != 1 || (a[0] != "running" && a[0] != "stopped" && a[0] != "paused"))
            return fail(e, "usage: check-engine running|stopped|paused");
        cocos2d::Director* d = cocos2d::Director::getInstance();
        // An engine whose animation is not running counts as stopped, whatever its pause flag.
        std::string seen = !d->isAnimationRunning() ? "stopped" : d->isPaused() ? "paused" : "running";
        return seen == a[0] || fail(e, "the engine is " + seen + ", expected " + a[0]);
    });
    registerNativeEvent("check-badge", [](const Args& a, std::string* e) {
        long long n;
        if (a.size() != 1 || !parseLong(a[0], 0, INT_MAX, &n)) return fail(e, "usage: check-badge N");
        int seen = Notifications::applicationIconBadgeNumber();
        // The badge is compared as a number, so "05" matches a badge of 5.
        return seen == n || fail(e, "the badge shows " + std::to_string(seen) + ", expected " + a[0]);
    });
}

void resetAdAndPushStandIns()
{
    AdBannerView::reset();
    AdInterstitialManager::getInstance()->reset();
    AdNetworkInterstitial::reset();
    FirstPushService::reset();
    SecondPushService::reset();
    Notifications::reset();
    NativeRandom::reset();
}

}  // namespace standin
