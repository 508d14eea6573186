#pragma once

namespace cocos2d {

// printf-style diagnostics, one line per call, written to standard error.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace cocos2d

#define CCLOG(...) ::cocos2d::log(__VA_ARGS__)
