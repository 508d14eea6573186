#pragma once

#include <string>
#include <vector>

// The sharing service's native side: set up at launch, asked whether an
// address handed to the application belongs to it, told when the
// application becomes active.
class ShareNative {
public:
    static void setAppKey(const std::string& appKey);
    static void openSingleSignOnForSina(const std::string& redirectUrl);
    static void allowQQLoginInWebView(bool allow);
    // True only for addresses whose scheme was registered with setUrlSchemes.
    static bool handleOpenURL(const std::string& url);
    static void applicationDidBecomeActive();

    static void setUrlSchemes(const std::vector<std::string>& schemes);
    static std::string appKey();
    static int becameActiveCount();
};
