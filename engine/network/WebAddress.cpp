#include "network/WebAddress.h"

#include <cctype>

namespace cocos2d {
namespace network {

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix)
{
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool isWebAddress(const std::string& url)
{
    if (url.size() > 2048) return false;
    size_t hostStart;
    if (startsWithNoCase(url, "http://"))
        hostStart = 7;
    else if (startsWithNoCase(url, "https://"))
        hostStart = 8;
    else
        return false;
    // As unsigned char, bytes above 0x7f such as UTF-8 pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    // There has to be a host before any path, query or fragment.
    return hostStart < url.size() && url[hostStart] != '/' && url[hostStart] != '?' &&
           url[hostStart] != '#';
}

}  // namespace network
}  // namespace cocos2d
