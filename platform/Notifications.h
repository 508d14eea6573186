#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

// The platform's notification plumbing, simulated: registration for remote
// notifications (a device token arrives at the next tick), remote messages
// handed to the application, the icon badge and scheduled local
// notifications. Nothing leaves the machine.
class Notifications {
public:
    using UserInfo = std::map<std::string, std::string>;

    struct LocalNotification {
        double fireDate = 0;  // seconds since 1970
        std::string timeZone;
        std::string alertBody;
        std::string soundName;
        UserInfo userInfo;
        int badge = 0;
    };

    // Badge, sound and alert.
    static const int kTypesAll = 7;

    static void registerUserNotificationSettings(int types);
    static void registerForRemoteNotificationTypes(int types);
    static void registerForRemoteNotifications();
    // Who hears of the device token and of remote messages (the application delegate).
    static void setTokenHandler(std::function<void(const std::string& token)> handler);
    static void setRemoteNotificationHandler(std::function<void(const UserInfo&)> handler);
    // A remote message arrives while the game runs (driver).
    static bool deliverRemoteNotification(const UserInfo& userInfo);

    static int applicationIconBadgeNumber();
    static void setApplicationIconBadgeNumber(int n);

    static void scheduleLocalNotification(const LocalNotification& n);
    static void cancelLocalNotifications(const std::function<bool(const LocalNotification&)>& which);
    static std::vector<LocalNotification> scheduledLocalNotifications();

    // What was asked for, for tests: settings types, remote registrations.
    static std::vector<int> registeredSettings();
    static int remoteRegistrations();
    static void reset();
};
