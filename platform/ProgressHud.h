#pragma once

#include <string>

// The spinning "Loading..." indicator over a view. Every show adds one
// indicator and every hide removes one (the newest).
class ProgressHud {
public:
    // mode 0 spins; passThrough lets touches reach the view underneath.
    static void show(const void* view, bool animated, int mode, bool passThrough,
                     const std::string& label);
    static void hide(const void* view, bool animated);
    static int count(const void* view);
    static void reset();
};
