#pragma once

#include <string>

// Facts the phone would report about itself. The desktop plays a portrait
// phone unless told otherwise.
class DeviceInfo {
public:
    struct Frame {
        float x, y, width, height;
    };

    static bool isTablet();
    static void setTablet(bool tablet);

    // The application frame in points (origin top left).
    static Frame applicationFrame();

    static std::string systemVersion();
    static float systemVersionNumber();
    static void setSystemVersion(const std::string& version);

    // Design coordinates are 640 points wide; a point of the phone screen is
    // this many design units.
    static float designUnitsPerPoint();
};
