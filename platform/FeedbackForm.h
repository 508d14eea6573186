#pragma once

#include <string>

// The analytics service's feedback form, shown over the game; it does not
// stop the game.
class FeedbackForm {
public:
    static void show(const std::string& appKey);
    static void close();
    static bool isShown();
    static int shownCount();
};
