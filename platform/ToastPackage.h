#pragma once

#include <functional>
#include <string>

// A short message near the bottom of the screen. It stays 2 s, fades for
// 0.5 s, and reports its removal about 1 s after the fade started.
class ToastPackage {
public:
    static const int GRAVITY_BOTTOM = 1000002;

    static void show(const std::string& message, int gravity, std::function<void()> onRemoved);

    // Ends the toast on screen now (overlay gone, removal reported later as usual).
    static bool expireCurrent();

    static std::string currentMessage();
    static int shownCount();
    // Drops every toast without reporting removals (test fixtures).
    static void reset();
};
