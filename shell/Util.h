#pragma once

#include <string>

// Text digests: of the text's UTF-8 bytes, as lower-case hexadecimal.
class Util {
public:
    static std::string md5Hash(const std::string& text);  // 32 digits
    static std::string sha1(const std::string& text);     // 40 digits
};
