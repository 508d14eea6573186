#pragma once

#include <string>
#include <vector>

// The general pasteboard, kept inside the process: a person's desktop
// clipboard is never overwritten behind their back.
class Pasteboard {
public:
    static void setStrings(const std::vector<std::string>& strings);
    static std::vector<std::string> strings();
};
