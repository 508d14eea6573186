#pragma once

#include <string>

#include "base/Ref.h"

namespace cocos2d {

// A string that can be retained and handed around as a Ref.
class __String : public Ref {
public:
    __String() = default;
    explicit __String(const std::string& text) : _string(text) {}

    static __String* create(const std::string& text);
    static __String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const char* getCString() const { return _string.c_str(); }
    int length() const { return static_cast<int>(_string.length()); }
    int compare(const char* other) const { return _string.compare(other); }
    bool isEqual(const __String* other) const { return other && _string == other->_string; }
    // Numbers read from the start of the text; 0 when there is none.
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    // False for "", "0", "false" and "no".
    bool boolValue() const;

    std::string _string;
};

}  // namespace cocos2d
