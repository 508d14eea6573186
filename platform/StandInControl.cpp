/*
 * Holds a registry of named native events and overlay providers, plus the network override and
 * window flag, all guarded by one mutex. The built-in events are installed lazily, on the first
 * handleNativeEvent or nativeEventNames call. Each event checks its arguments, drives one module
 * (sharing, offer wall, feedback, toasts, store sheet, web view, reachability, URL opener,
 * settings, overlays) and returns false with an error text on misuse. Handlers and providers are
 * copied out under the lock and run outside it, so they may call back into the registry.
 * resetStandIns puts each module back to its starting state.
 */
#include "StandInControl.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "FeedbackForm.h"
#include "OfferWallService.h"
#include "MainQueue.h"
#include "OverlayHost.h"
#include "Pasteboard.h"
#include "ProgressHud.h"
#include "PlatformDefaults.h"
#include "Reachability.h"
#include "ShareKit.h"
#include "StoreSheet.h"
#include "ToastPackage.h"
#include "UrlOpener.h"
#include "WebView.h"
#include "base/ccLog.h"

namespace standin {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, OverlayProvider>> providers;
    std::map<std::string, NativeEventHandler> events;
    // -1 means no override and the window mode decides. 0 forces the network down and 1 forces it
    // up.
    int networkOverride = -1;
    bool windowed = false;
    bool installed = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

bool parseInt(const std::string& text, int* out)
{
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a base-10 number inside int range. "12x" and "" fail. " 5" passes
    // because strtol skips leading spaces. "3000000000" fails on ERANGE or on the range check.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

// It always returns false. That lets "check || fail(e, msg)" set the message and give false in one
// expression.
bool fail(std::string* error, const std::string& message)
{
    if (error) *error = message;
    return false;
}

bool noArgs(const std::vector<std::string>& args, std::string* error)
{
    return args.empty() || fail(error, "takes no arguments");
}

// The events of the platform stand-ins themselves; the native side adds its own.
void installPlatformEvents()
{
    // The platform's events are installed on first use. A native handler registered earlier under
    // the same name is replaced here.
    registerNativeEvent("share-result", [](const std::vector<std::string>& a, std::string* e) {
        int code;
        if (a.size() != 1 || !parseInt(a[0], &code)) return fail(e, "usage: share-result CODE");
        ShareKit::setAutoResult(code);
        return true;
    });
    registerNativeEvent("share-complete", [](const std::vector<std::string>& a, std::string* e) {
        int post = 0, code;
        // One argument means the oldest waiting post. "share-complete 200" settles the oldest
        // post, and "share-complete 3 400" cancels post 3.
        if (a.size() == 1 && parseInt(a[0], &code)) {
        } else if (a.size() != 2 || !parseInt(a[0], &post) || !parseInt(a[1], &code)) {
            return fail(e, "usage: share-complete [POST] CODE");
        }
        return ShareKit::complete(post, code) || fail(e, "no such share waiting");
    });
    registerNativeEvent("offerwall-points", [](const std::vector<std::string>& a, std::string* e) {
        int n;
        if (a.size() != 1 || !parseInt(a[0], &n) || n <= 0) return fail(e, "usage: offerwall-points N (N > 0)");
        OfferWallService::getInstance()->earn(n);
        return true;
    });
    registerNativeEvent("offerwall-fail", [](const std::vector<std::string>& a, std::string* e) {
        if (a.size() != 1 || (a[0] != "refresh" && a[0] != "consume"))
            return fail(e, "usage: offerwall-fail refresh|consume");
        OfferWallService::getInstance()->failNext(a[0]);
        return true;
    });
    registerNativeEvent("offerwall-close", [](const std::vector<std::string>& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        if (!OfferWallService::getInstance()->isWallOpen()) return fail(e, "the offer wall is not open");
        OfferWallService::getInstance()->closeWall();
        return true;
    });
    registerNativeEvent("feedback-close", [](const std::vector<std::string>& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        if (!FeedbackForm::isShown()) return fail(e, "the feedback form is not open");
        FeedbackForm::close();
        return true;
    });
    registerNativeEvent("toast-expire", [](const std::vector<std::string>& a, std::string* e) {
        return noArgs(a, e) && (ToastPackage::expireCurrent() || fail(e, "no toast on screen"));
    });
    registerNativeEvent("storesheet-close", [](const std::vector<std::string>& a, std::string* e) {
        return noArgs(a, e) && (StoreSheet::closePresented() || fail(e, "no store sheet on screen"));
    });
    registerNativeEvent("storesheet-load-error", [](const std::vector<std::string>& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        StoreSheet::failNextLoad();
        return true;
    });
    // Returns null and sets the error when no page is shown. The handlers below then return false
    // with that message.
    auto page = [](std::string* e) {
        std::shared_ptr<WebView> p = WebView::shownPage();
        if (!p && e) *e = "no web page on screen";
        return p;
    };
    registerNativeEvent("webview-back", [page](const std::vector<std::string>& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        auto p = page(e);
        return p && (p->pressBack() || fail(e, "the page has no back button"));
    });
    registerNativeEvent("webview-loaded", [page](const std::vector<std::string>& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        auto p = page(e);
        return p && (p->finishOneLoad(true) || fail(e, "no load under way"));
    });
    registerNativeEvent("webview-failed", [page](const std::vector<std::string>& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        auto p = page(e);
        return p && (p->finishOneLoad(false) || fail(e, "no load under way"));
    });
    registerNativeEvent("webview-subframe", [page](const std::vector<std::string>& a, std::string* e) {
        if (!noArgs(a, e)) return false;
        auto p = page(e);
        // Here no result from the page is checked. The event fails only when no page is shown.
        if (p) p->startSubframeLoad();
        return p != nullptr;
    });
    registerNativeEvent("net-answers", [](const std::vector<std::string>& a, std::string* e) {
        std::deque<int> answers;
        for (auto& s : a) {
            int v;
            // Each value must be -1 or more. With no arguments, the list is empty and clears any
            // scripted answers.
            if (!parseInt(s, &v) || v < -1) return fail(e, "usage: net-answers FLAGS... (-1: read fails)");
            answers.push_back(v);
        }
        Reachability::scriptAnswers(answers);
        return true;
    });
    registerNativeEvent("capture-app", [](const std::vector<std::string>& a, std::string* e) {
        if (a.size() != 1 || (a[0] != "installed" && a[0] != "missing"))
            return fail(e, "usage: capture-app installed|missing");
        UrlOpener::setCaptureAppInstalled(a[0] == "installed");
        return true;
    });
    registerNativeEvent("check-setting", [](const std::vector<std::string>& a, std::string* e) {
        if (a.size() != 2) return fail(e, "usage: check-setting KEY VALUE");
        PlatformDefaults* d = PlatformDefaults::getInstance();
        // A missing key passes only when the expected value is "none".
        if (!d->hasKey(a[0])) return a[1] == "none" || fail(e, "native setting " + a[0] + " is not there");
        std::string seen = std::to_string(d->getInteger(a[0]));
        // The stored value is compared as an integer, unless the expected value is "true" or
        // "false". Then it is read as a bool.
        if (a[1] == "true" || a[1] == "false") seen = d->getBool(a[0]) ? "true" : "false";
        return seen == a[1] || fail(e, "native setting " + a[0] + " is " + seen + ", expected " + a[1]);
    });
    // The settings file on disk, as a restart would read it.
    registerNativeEvent("check-saved-setting", [](const std::vector<std::string>& a, std::string* e) {
        if (a.size() != 2) return fail(e, "usage: check-saved-setting KEY VALUE");
        const std::map<std::string, std::string> saved = PlatformDefaults::getInstance()->readSaved();
        const auto it = saved.find(a[0]);
        // This reads the file through readSaved rather than the live settings, so it checks what
        // was written to disk.
        if (it == saved.end()) return a[1] == "none" || fail(e, "the settings file does not hold " + a[0]);
        return it->second == a[1] || fail(e, "the settings file holds " + a[0] + " " + it->second + ", expected " + a[1]);
    });
    registerNativeEvent("press", [](const std::vector<std::string>& a, std::string* e) {
        if (a.size() != 2) return fail(e, "usage: press KIND LABEL");
        // The error names both the kind and the label. press() reports only whether a matching
        // button was found.
        return OverlayHost::getInstance()->press(a[0], a[1]) ||
               fail(e, "no button '" + a[1] + "' on a " + a[0] + " overlay");
    });
}

// The flag is set under the lock, but installation runs outside it. registerNativeEvent takes the
// same non-recursive mutex, so holding the lock here would deadlock.
void ensureInstalled()
{
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        if (registry().installed) return;
        registry().installed = true;
    }
    installPlatformEvents();
}

}  // namespace

std::vector<OverlayInfo> shownOverlays()
{
    // Providers are copied under the lock and run without it. Each one may edit the list that
    // OverlayHost reported, in registration order.
    std::vector<std::pair<std::string, OverlayProvider>> providers;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        providers = registry().providers;
    }
    std::vector<OverlayInfo> out = OverlayHost::getInstance()->infos();
    for (auto& p : providers)
        if (p.second) p.second(out);
    return out;
}

void registerOverlayProvider(const std::string& owner, OverlayProvider provider)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    // Registering the same owner again replaces its provider in place and keeps its position in
    // the order.
    for (auto& p : registry().providers) {
        if (p.first == owner) {
            p.second = std::move(provider);
            return;
        }
    }
    registry().providers.emplace_back(owner, std::move(provider));
}

void unregisterOverlayProvider(const std::string& owner)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    auto& v = registry().providers;
    for (auto it = v.begin(); it != v.end(); ++it) {
        if (it->first == owner) {
            v.erase(it);
            return;
        }
    }
}

void setNetworkOverride(int state)
{
    // Values outside -1..1 are logged and dropped, and the current override stays.
    if (state < -1 || state > 1) {
        cocos2d::log("standin: network override %d ignored (use -1, 0 or 1)", state);
        return;
    }
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().networkOverride = state;
}

int networkOverride()
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().networkOverride;
}

void setShareResult(int code) { ShareKit::setAutoResult(code); }

void registerNativeEvent(const std::string& name, NativeEventHandler handler)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    // A later registration under the same name replaces the earlier handler.
    registry().events[name] = std::move(handler);
}

bool handleNativeEvent(const std::string& name, const std::vector<std::string>& args,
                       std::string* error)
{
    ensureInstalled();
    NativeEventHandler handler;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto it = registry().events.find(name);
        // The handler is copied so it runs without the lock. It can therefore register events or
        // read the override.
        if (it != registry().events.end()) handler = it->second;
    }
    if (!handler) {
        if (error) *error = "unknown native event '" + name + "'";
        return false;
    }
    return handler(args, error);
}

std::vector<std::string> nativeEventNames()
{
    // Names come out sorted, because the events are kept in a std::map.
    ensureInstalled();
    std::lock_guard<std::mutex> lock(registry().mutex);
    std::vector<std::string> names;
    for (auto& e : registry().events) names.push_back(e.first);
    return names;
}

void resetStandIns()
{
    ShareKit::clearPosts();
    OfferWallService::getInstance()->reset();
    FeedbackForm::close();
    ToastPackage::reset();
    ProgressHud::reset();
    StoreSheet::reset();
    WebView::reset();
    OverlayHost::getInstance()->clear();
    resetQueue();
    // An empty script lets readFlags fall back to the override or the probe.
    Reachability::scriptAnswers({});
    UrlOpener::clearOpened();
    UrlOpener::setCaptureAppInstalled(false);
    Pasteboard::setStrings({});
}

// The probe starts at once only in a window with no override set. A forced state never starts a
// probe here.
void setWindowed(bool windowed)
{
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        registry().windowed = windowed;
    }
    // The first question comes about a second after launch: probe right away.
    if (windowed && networkOverride() == -1) Reachability::startProbe("www.qq.com");
}

bool isWindowed()
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().windowed;
}

}  // namespace standin
