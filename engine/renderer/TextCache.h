#pragma once

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "renderer/TextLayout.h"

namespace cocos2d {

// Shares text layouts and their textures between labels with the same text
// and style, so a title laid out one label per character costs a lookup per
// character once its characters have been seen. The cache keeps at most
// `capacity` layouts whose textures come to at most `memory limit` bytes;
// past either, the least recently used layouts no label shows go first.
// Layouts that labels show stay whatever the limits: those labels draw them.
class TextCache {
public:
    static TextCache* getInstance();

    static constexpr size_t kDefaultCapacity = 1024;
    static constexpr size_t kDefaultMemoryLimit = 8u << 20;

    std::shared_ptr<TextLayout> layout(const std::string& text, const TextStyle& style);
    void clear();
    size_t size() const { return _entries.size(); }
    void setCapacity(size_t capacity);
    // Texture bytes of every layout in the cache (as drawn; see TextLayout).
    size_t getMemoryUsed() const { return _bytes; }
    void setMemoryLimit(size_t bytes);

private:
    TextCache() = default;

    struct Entry {
        std::string key;
        std::shared_ptr<TextLayout> layout;
        size_t bytes;
    };
    void trim();

    std::list<Entry> _entries;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> _index;
    size_t _capacity = kDefaultCapacity;
    size_t _limit = kDefaultMemoryLimit;
    size_t _bytes = 0;
};

}  // namespace cocos2d
