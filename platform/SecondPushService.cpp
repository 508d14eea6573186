/*
 * Simulates a push service that sends named notifications to callbacks at once. Observers are kept
 * in registration order in a process-wide state, along with registered tokens, a set-up flag and a
 * count of handled remote notifications. post() calls every observer whose name matches, on the
 * caller's thread. reset() replaces the whole state.
 */
#include "SecondPushService.h"

#include "Notifications.h"
#include "base/ccLog.h"

const char* const SecondPushService::kNetworkDidSetup = "networkDidSetup";
const char* const SecondPushService::kNetworkDidClose = "networkDidClose";
const char* const SecondPushService::kNetworkDidRegister = "networkDidRegister";
const char* const SecondPushService::kNetworkDidLogin = "networkDidLogin";
const char* const SecondPushService::kNetworkDidReceiveMessage = "networkDidReceiveMessage";

namespace {
struct State {
    // The same name can be registered many times. Entries are removed only by reset(), so each
    // registration is called on every matching post.
    std::vector<std::pair<std::string, std::function<void(const PushNotification&)>>> observers;
    std::vector<std::string> tokens;
    bool setUp = false;
    int handled = 0;
};

State& state()
{
    static State s;
    return s;
}
}  // namespace

void SecondPushService::addObserver(const std::string& name, std::function<void(const PushNotification&)> observer)
{
    state().observers.emplace_back(name, std::move(observer));
}

void SecondPushService::registerForRemoteNotificationTypes(int types)
{
    Notifications::registerForRemoteNotificationTypes(types);
}

// The launch options are not read. The only effect is the flag that isSetUp() reports.
void SecondPushService::setupWithOption(const LaunchOptions* /*launchOptions*/)
{
    state().setUp = true;
    cocos2d::log("push service 2: set up");
}

void SecondPushService::registerDeviceToken(const std::string& token) { state().tokens.push_back(token); }

void SecondPushService::handleRemoteNotification(const std::map<std::string, std::string>& /*userInfo*/)
{
    // Only counts the call. The userInfo contents are ignored.
    ++state().handled;
}

int SecondPushService::handledNotifications() { return state().handled; }

int SecondPushService::post(const PushNotification& notification)
{
    // Observers may register more while we deliver: work on a copy.
    auto observers = state().observers;
    int delivered = 0;
    for (auto& o : observers) {
        // Empty callbacks are skipped and not counted, so the return value is the number of
        // observers actually called.
        if (o.first != notification.name || !o.second) continue;
        o.second(notification);
        ++delivered;
    }
    return delivered;
}

std::vector<std::string> SecondPushService::registeredTokens() { return state().tokens; }

bool SecondPushService::isSetUp() { return state().setUp; }

// Assigning a fresh State clears observers, tokens, the set-up flag and the handled count
// together.
void SecondPushService::reset() { state() = State(); }
