/*
 * Answers device questions from a process-wide tablet flag and version text; the frame and the
 * design scale follow from the flag.
 */
#include "DeviceInfo.h"

#include <cstdlib>

namespace {
bool g_tablet = false;
std::string& version()
{
    static std::string v = "8.0";
    return v;
}
}  // namespace

bool DeviceInfo::isTablet() { return g_tablet; }

void DeviceInfo::setTablet(bool tablet) { g_tablet = tablet; }

DeviceInfo::Frame DeviceInfo::applicationFrame()
{
    if (g_tablet) return Frame{0, 0, 768, 1024};
    return Frame{0, 0, 320, 568};
}

std::string DeviceInfo::systemVersion() { return version(); }

float DeviceInfo::systemVersionNumber() { return std::strtof(version().c_str(), nullptr); }

void DeviceInfo::setSystemVersion(const std::string& v) { version() = v; }

float DeviceInfo::designUnitsPerPoint()
{
    Frame f = applicationFrame();
    float w = f.width < f.height ? f.width : f.height;
    // The scale is 640 over the shorter side: 640/320 = 2 on the phone, and 640/768 ≈ 0.83 on the
    // tablet.
    return w > 0 ? 640.0f / w : 1.0f;
}
