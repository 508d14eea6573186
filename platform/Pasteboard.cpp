/*
 * Holds the pasteboard as a function-static string list; setStrings replaces it whole and strings
 * returns a copy.
 */
#include "Pasteboard.h"

#include "base/ccLog.h"

namespace {
std::vector<std::string>& board()
{
    static std::vector<std::string> b;
    return b;
}
}  // namespace

void Pasteboard::setStrings(const std::vector<std::string>& strings)
{
    board() = strings;
    cocos2d::log("pasteboard: %zu item(s) set", strings.size());
}

std::vector<std::string> Pasteboard::strings() { return board(); }
