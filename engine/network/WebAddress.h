#pragma once

#include <string>

namespace cocos2d {
namespace network {

// The one check of an address before anything opens or fetches it: a
// well-formed http or https address (the scheme in any case), with a host,
// no blanks or control characters, at most 2048 bytes.
bool isWebAddress(const std::string& url);

}  // namespace network
}  // namespace cocos2d
