#pragma once

#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace cocos2d {

// Parses JSON text that came from outside the program (a file, a reply,
// a stored value) into `doc`, without recursion, so that no input can run
// the stack out. Text nesting arrays and objects deeper than `maxDepth`
// (an object holding only scalars is depth 1) is refused like text that
// does not parse. On failure `doc` is left null and `error` (if given)
// says why in a few words, for the caller's log line.
bool parseJson(const char* text, std::size_t length, unsigned maxDepth, rapidjson::Document* doc,
               std::string* error = nullptr);
bool parseJson(const std::string& text, unsigned maxDepth, rapidjson::Document* doc,
               std::string* error = nullptr);

}  // namespace cocos2d
