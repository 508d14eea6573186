#pragma once

#include <map>
#include <string>

// What the platform hands the application when it launches it: on the phone,
// the launch options of a tapped local notification. The program fills this in
// from its command line before the native side starts.
struct LaunchOptions {
    bool fromLocalNotification = false;
    // The local notification's user information ("addCoins" -> "30", ...).
    std::map<std::string, std::string> notificationUserInfo;
    // A push message the game was launched from, with its user information.
    bool fromRemoteNotification = false;
    std::map<std::string, std::string> remoteNotificationUserInfo;

    static LaunchOptions& current();
};
