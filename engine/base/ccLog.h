#pragma once

#include <cstddef>
#include <string>

namespace cocos2d {

// printf-style diagnostics, one line per call, written to standard error.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// What a log line may show of one outside text (a server's reply, a file, the
// command line) once escaped: a few lines of parameters, far below the line's
// own bound, so that several values still fit on one line.
constexpr size_t kLogValueLimit = 1024;

// `text` as a log line can carry it to a terminal: each control character
// (C0, DEL and the C1 range U+0080-U+009F) and each byte that is not part of
// valid UTF-8 is shown as \xNN per byte, line feed, carriage return and tab
// as \n, \r and \t, and a backslash as \\ so that what the text itself holds
// can never pass for an escape. All other UTF-8, Chinese included, stays as it
// is. Beyond `limit` bytes of output the rest is left out and counted:
// "... (N more bytes)".
std::string escapeForLog(const std::string& text, size_t limit = kLogValueLimit);

}  // namespace cocos2d

#define CCLOG(...) ::cocos2d::log(__VA_ARGS__)
