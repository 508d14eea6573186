/*
 * Simulates notification plumbing with one process-wide state: handlers set by the application,
 * the badge, scheduled local notifications and records of registrations. Token delivery is posted
 * to the main queue, and a generation counter, bumped by reset, makes deliveries posted before a
 * reset do nothing.
 */
#include "Notifications.h"

#include "MainQueue.h"
#include "base/ccLog.h"

namespace {
struct State {
    std::function<void(const std::string&)> tokenHandler;
    std::function<void(const Notifications::UserInfo&)> remoteHandler;
    int badge = 0;
    std::vector<Notifications::LocalNotification> scheduled;
    std::vector<int> settings;
    int remoteRegistrations = 0;
    int generation = 0;
};

State& state()
{
    static State s;
    return s;
}

// Stands for the token the push gateway would hand out.
const char* const kDeviceToken = "5a0c3e71b9d24f86a1c07e3b92d4f6a8c1e5b7d9f2a4c6e8b0d2f4a6c8e0b2d4";
}  // namespace

void Notifications::registerUserNotificationSettings(int types) { state().settings.push_back(types); }

// Records the types, then registers as registerForRemoteNotifications does.
void Notifications::registerForRemoteNotificationTypes(int types)
{
    state().settings.push_back(types);
    registerForRemoteNotifications();
}

void Notifications::registerForRemoteNotifications()
{
    State& s = state();
    ++s.remoteRegistrations;
    int generation = s.generation;
    // Delivered at the next tick, never inside this call; the handler present at that time is
    // used, and with none the token is dropped.
    standin::runLater(0, [generation] {
        State& st = state();
        if (generation != st.generation || !st.tokenHandler) return;
        // Copied before the call so the handler may replace or clear itself while running.
        std::function<void(const std::string&)> handler = st.tokenHandler;
        handler(kDeviceToken);
    });
}

void Notifications::setTokenHandler(std::function<void(const std::string&)> handler)
{
    state().tokenHandler = std::move(handler);
}

void Notifications::setRemoteNotificationHandler(std::function<void(const UserInfo&)> handler)
{
    state().remoteHandler = std::move(handler);
}

bool Notifications::deliverRemoteNotification(const UserInfo& userInfo)
{
    // Copied for the same reason; false tells the driver that no one heard the message.
    std::function<void(const UserInfo&)> handler = state().remoteHandler;
    if (!handler) return false;
    handler(userInfo);
    return true;
}

int Notifications::applicationIconBadgeNumber() { return state().badge; }

// Negative values clamp to 0: -3 stores 0.
void Notifications::setApplicationIconBadgeNumber(int n) { state().badge = n < 0 ? 0 : n; }

void Notifications::scheduleLocalNotification(const LocalNotification& n)
{
    state().scheduled.push_back(n);
    cocos2d::log("local notification scheduled for %.0f: %s", n.fireDate, n.alertBody.c_str());
}

void Notifications::cancelLocalNotifications(const std::function<bool(const LocalNotification&)>& which)
{
    auto& v = state().scheduled;
    // Erases every match and keeps the rest in their order.
    for (auto it = v.begin(); it != v.end();) {
        if (which(*it))
            it = v.erase(it);
        else
            ++it;
    }
}

std::vector<Notifications::LocalNotification> Notifications::scheduledLocalNotifications()
{
    return state().scheduled;
}

std::vector<int> Notifications::registeredSettings() { return state().settings; }

int Notifications::remoteRegistrations() { return state().remoteRegistrations; }

void Notifications::reset()
{
    State& s = state();
    // The generation survives the reset, one higher, so token deliveries still queued are ignored.
    int generation = s.generation + 1;
    s = State();
    s.generation = generation;
}
