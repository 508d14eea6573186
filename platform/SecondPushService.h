#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

struct LaunchOptions;

// A notification of the second push service, as its observers receive it.
struct PushNotification {
    std::string name;
    // The custom message's "extras" dictionary ("TAG", "URL", ...), when it has one.
    bool hasExtras = false;
    std::map<std::string, std::string> extras;
};

// The second push service, simulated. It posts its five notifications to
// the observers registered under their names, at once, on the main thread,
// as the platform's notification centre does.
class SecondPushService {
public:
    static const char* const kNetworkDidSetup;
    static const char* const kNetworkDidClose;
    static const char* const kNetworkDidRegister;
    static const char* const kNetworkDidLogin;
    static const char* const kNetworkDidReceiveMessage;

    static void addObserver(const std::string& name, std::function<void(const PushNotification&)> observer);
    static void registerForRemoteNotificationTypes(int types);
    static void setupWithOption(const LaunchOptions* launchOptions);
    static void registerDeviceToken(const std::string& token);
    static void handleRemoteNotification(const std::map<std::string, std::string>& userInfo);

    // Stand-in controls: post a notification ("native push-message ...").
    static int post(const PushNotification& notification);
    static std::vector<std::string> registeredTokens();
    // How many remote notifications were handed to the service.
    static int handledNotifications();
    static bool isSetUp();
    static void reset();
};
