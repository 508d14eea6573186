#include "base/ccLog.h"

#include <cstdarg>
#include <cstdio>

namespace cocos2d {

void log(const char* format, ...)
{
    char buffer[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::fprintf(stderr, "%s\n", buffer);
}

}  // namespace cocos2d
