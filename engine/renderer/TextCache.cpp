/*
 * Keeps a least-recently-used cache of TextLayouts keyed by font file, face index, size, box,
 * alignment and text. A hit moves its entry to the front of the list. A miss builds the layout,
 * adds its texture bytes and calls trim, which also runs whenever a limit changes. The list and
 * the map refer to the same nodes, so every insert or erase updates both.
 */
#include "renderer/TextCache.h"

namespace cocos2d {

TextCache* TextCache::getInstance()
{
    // Never deleted, so the cache and its layouts last until the process exits.
    static TextCache* instance = new TextCache();
    return instance;
}

std::shared_ptr<TextLayout> TextCache::layout(const std::string& text, const TextStyle& style)
{
    std::string key;
    key.reserve(style.face.file.size() + text.size() + 48);
    key += style.face.file;
    // Separators keep fields apart, so that, e.g., size 12 with width 3 does not read the same as
    // size 1 with width 23.
    key += '\x1f';
    key += std::to_string(style.face.index);
    key += '\x1f';
    key += std::to_string(style.size);
    key += '\x1f';
    key += std::to_string(style.dimensions.width);
    key += 'x';
    key += std::to_string(style.dimensions.height);
    key += '\x1f';
    key += char('0' + int(style.hAlignment));
    key += char('0' + int(style.vAlignment));
    key += '\x1f';
    key += text;

    auto found = _index.find(key);
    if (found != _index.end()) {
        // splice relinks the node in place, so the iterator in the map stays valid.
        _entries.splice(_entries.begin(), _entries, found->second);
        return found->second->layout;
    }
    auto layout = std::make_shared<TextLayout>(text, style);
    const size_t bytes = layout->getTextureBytes();
    _entries.push_front({key, layout, bytes});
    _index.emplace(std::move(key), _entries.begin());
    _bytes += bytes;
    // The new front entry is still shared by the local pointer, so trim cannot drop it.
    trim();
    return layout;
}

void TextCache::clear()
{
    _index.clear();
    _entries.clear();
    _bytes = 0;
}

void TextCache::setCapacity(size_t capacity)
{
    _capacity = capacity < 1 ? 1 : capacity;
    trim();
}

void TextCache::setMemoryLimit(size_t bytes)
{
    _limit = bytes;
    trim();
}

void TextCache::trim()
{
    // From the least recently used up. A layout being handed out is in use.
    auto it = _entries.end();
    while ((_entries.size() > _capacity || _bytes > _limit) && it != _entries.begin()) {
        --it;
        // A label still shows it: dropping it would free nothing.
        if (it->layout.use_count() > 1) {
            continue;
        }
        _bytes -= it->bytes;
        _index.erase(it->key);
        // erase returns the following node, and the next --it steps to the one before the erased
        // node.
        it = _entries.erase(it);
    }
}

}  // namespace cocos2d
