#pragma once

#include <string>
#include <vector>

// Opening an address with the system. Only http and https addresses ever
// leave the process, handed to xdg-open as a plain argument (never through a
// shell); the capture app's own scheme is simulated.
class UrlOpener {
public:
    static bool canOpen(const std::string& url);
    static bool open(const std::string& url);

    // Whether the companion capture app is "installed" (its scheme opens).
    static void setCaptureAppInstalled(bool installed);
    static bool captureAppInstalled();
    static const char* captureScheme();

    // Addresses opened so far, in order.
    static std::vector<std::string> openedUrls();
    static void clearOpened();

    // Whether open() really starts the browser (window mode does, headless not).
    static void setLaunchBrowser(bool launch);
};
