#pragma once

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "renderer/TextLayout.h"

namespace cocos2d {

// Shares text layouts and their textures between labels with the same text
// and style, so a title laid out one label per character costs a lookup per
// character once its characters have been seen. Least recently used entries
// go first when the cache is full; labels keep theirs alive.
class TextCache {
public:
    static TextCache* getInstance();

    std::shared_ptr<TextLayout> layout(const std::string& text, const TextStyle& style);
    void clear();
    size_t size() const { return _entries.size(); }
    void setCapacity(size_t capacity);

private:
    TextCache() = default;

    struct Entry {
        std::string key;
        std::shared_ptr<TextLayout> layout;
    };
    std::list<Entry> _entries;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> _index;
    size_t _capacity = 1024;
};

}  // namespace cocos2d
