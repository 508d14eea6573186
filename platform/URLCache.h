#pragma once

#include <cstddef>
#include <memory>
#include <string>

// A request as the platform's URL loading sees it.
struct URLRequest {
    std::string url;
    std::string method = "GET";
};

// A response the cache answers with.
struct CachedURLResponse {
    std::string url;
    std::string mimeType;
    std::string textEncodingName;
    long long expectedContentLength = 0;
    std::string data;
};

// The platform's URL cache, as far as the game's loaders rely on it: asked
// for a stored response before a page is fetched. This base keeps nothing
// and answers nothing; subclasses keep what they choose.
class URLCache {
public:
    URLCache(std::size_t memoryCapacity, std::size_t diskCapacity, const std::string& diskPath)
        : m_memoryCapacity(memoryCapacity), m_diskCapacity(diskCapacity), m_basePath(diskPath)
    {
    }
    virtual ~URLCache() = default;
    URLCache(const URLCache&) = delete;
    URLCache& operator=(const URLCache&) = delete;

    virtual std::shared_ptr<CachedURLResponse> cachedResponseForRequest(const URLRequest&) { return nullptr; }
    virtual void removeAllCachedResponses() {}
    virtual void removeCachedResponseForRequest(const URLRequest&) {}

    std::size_t memoryCapacity() const { return m_memoryCapacity; }
    std::size_t diskCapacity() const { return m_diskCapacity; }

private:
    std::size_t m_memoryCapacity;
    std::size_t m_diskCapacity;
    std::string m_basePath;
};
