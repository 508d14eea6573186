/*
 * Builds autoreleased string objects, optionally from a printf format, and reads numbers and truth
 * values from their text with the C conversion functions.
 */
#include "base/__String.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace cocos2d {

__String* __String::create(const std::string& text)
{
    // Returns null when the allocation fails.
    auto* result = new (std::nothrow) __String(text);
    if (result) {
        result->autorelease();
    }
    return result;
}

__String* __String::createWithFormat(const char* format, ...)
{
    std::string text;
    if (format) {
        va_list args;
        va_start(args, format);
        va_list copy;
        va_copy(copy, args);
        // The length is measured on a copy of the argument list because vsnprintf consumes it. For
        // example, "%d" with 42 needs 2, so the buffer is 3 with the NUL.
        int needed = std::vsnprintf(nullptr, 0, format, copy);
        va_end(copy);
        // A null format, an empty result or a formatting error (a negative count) leaves the text
        // empty.
        if (needed > 0) {
            std::vector<char> buffer(static_cast<size_t>(needed) + 1);
            std::vsnprintf(buffer.data(), buffer.size(), format, args);
            text.assign(buffer.data(), static_cast<size_t>(needed));
        }
        va_end(args);
    }
    return create(text);
}

int __String::intValue() const
{
    // Reads base 10 from the start of the text: "12abc" gives 12 and "abc" gives 0.
    return static_cast<int>(std::strtol(_string.c_str(), nullptr, 10));
}

unsigned int __String::uintValue() const
{
    return static_cast<unsigned int>(std::strtoul(_string.c_str(), nullptr, 10));
}

float __String::floatValue() const
{
    return std::strtof(_string.c_str(), nullptr);
}

double __String::doubleValue() const
{
    return std::strtod(_string.c_str(), nullptr);
}

bool __String::boolValue() const
{
    // The comparisons are exact, so "FALSE" or " 0" counts as true.
    return !(_string.empty() || _string == "0" || _string == "false" || _string == "no");
}

}  // namespace cocos2d
