#include "StandInControl.h"

#include <map>
#include <mutex>

#include "base/ccLog.h"

namespace standin {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<std::string, OverlayProvider>> providers;
    std::map<std::string, NativeEventHandler> events;
    int networkOverride = -1;
    bool windowed = false;
};

Registry& registry()
{
    static Registry r;
    return r;
}

}  // namespace

std::vector<OverlayInfo> shownOverlays()
{
    std::vector<std::pair<std::string, OverlayProvider>> providers;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        providers = registry().providers;
    }
    std::vector<OverlayInfo> out;
    for (auto& p : providers)
        if (p.second) p.second(out);
    return out;
}

void registerOverlayProvider(const std::string& owner, OverlayProvider provider)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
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

void setShareResult(int code)
{
    std::string error;
    if (!handleNativeEvent("share-result", {std::to_string(code)}, &error))
        cocos2d::log("standin: share result %d not delivered: %s", code, error.c_str());
}

void registerNativeEvent(const std::string& name, NativeEventHandler handler)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().events[name] = std::move(handler);
}

bool handleNativeEvent(const std::string& name, const std::vector<std::string>& args,
                       std::string* error)
{
    NativeEventHandler handler;
    {
        std::lock_guard<std::mutex> lock(registry().mutex);
        auto it = registry().events.find(name);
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
    std::lock_guard<std::mutex> lock(registry().mutex);
    std::vector<std::string> names;
    for (auto& e : registry().events) names.push_back(e.first);
    return names;
}

void setWindowed(bool windowed)
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    registry().windowed = windowed;
}

bool isWindowed()
{
    std::lock_guard<std::mutex> lock(registry().mutex);
    return registry().windowed;
}

}  // namespace standin
