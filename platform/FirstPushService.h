#pragma once

#include <map>
#include <string>
#include <vector>

// What the first push service asks of the game.
class FirstPushServiceDelegate {
public:
    virtual ~FirstPushServiceDelegate() = default;
    // The service credits the player with points.
    virtual void onPushPoints(int points) = 0;
    // The window the service may present in.
    virtual void* windowForPushPresentation() = 0;
};

// The first push service, simulated: it records what it is given and
// reports points when the driver says so ("native push-points N").
class FirstPushService {
public:
    static void startWithAppId(const std::string& appId, FirstPushServiceDelegate* delegate);
    static void bindDeviceToken(const std::string& token);
    static void handleNotification(const std::map<std::string, std::string>& userInfo);
    static void reportAdPoint(int point);

    // Stand-in controls and what was recorded.
    static bool deliverPoints(int points);
    static bool askForWindow(void** window);
    static std::string appId();
    static std::vector<std::string> boundTokens();
    static int handledNotifications();
    static void reset();
};
