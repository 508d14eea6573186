#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "URLCache.h"

// A URL cache that keeps GET responses on disk, each fresh for `cacheTime`
// seconds (0 or less: for ever). Files live in diskPath/URLCACHE and are
// named by digests only, so nothing from an address reaches a path. Only
// successful (2xx) responses are kept, and the folder stays within the disk
// capacity by dropping the oldest entries.
class CustomURLCache : public URLCache {
public:
    // An empty diskPath selects the application's caches folder.
    CustomURLCache(std::size_t memoryCapacity, std::size_t diskCapacity, const std::string& diskPath, int cacheTime);
    // Waits for downloads under way, so none outlives the cache.
    ~CustomURLCache() override;

    int cacheTime;
    std::string diskPath;

    std::shared_ptr<CachedURLResponse> cachedResponseForRequest(const URLRequest& request) override;
    void removeAllCachedResponses() override;
    void removeCachedResponseForRequest(const URLRequest& request) override;

    static std::string cacheFolder() { return "URLCACHE"; }
    std::string cacheFolderPath() const { return diskPath + "/" + cacheFolder(); }
    void deleteCacheFolder();
    // The path of a cache file; empty (and nothing created) unless the name
    // is a digest.
    std::string cacheFilePath(const std::string& fileName);
    static std::string cacheRequestFileName(const std::string& url);
    static std::string cacheRequestOtherInfoFileName(const std::string& url);

    // A stored, fresh response; otherwise starts a download to store one
    // (when the network is up and none is under way) and answers nothing.
    std::shared_ptr<CachedURLResponse> dataFromRequest(const URLRequest& request);

    bool isDownloading(const std::string& url);
    // Blocks until every download started so far has finished (tests).
    void waitForDownloads();
    // Seconds since 1970, and the network test; replaceable for tests.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }
    void setNetworkTest(std::function<bool()> test) { m_networkTest = std::move(test); }

private:
    struct Download {
        int status = 0;
        std::string contentType;
        std::string data;
        std::string error;
    };

    double now() const;
    bool networkAvailable() const;
    void download(const std::string& url, double issuedAt);
    Download fetch(const std::string& url) const;
    void store(const std::string& url, double issuedAt, const Download& d);
    void keepWithinBound();
    void removeFiles(const std::string& url);

    std::function<double()> m_clock;
    std::function<bool()> m_networkTest;
    std::mutex m_mutex;       // responseDictionary and the downloads list
    std::mutex m_filesMutex;  // every change of the folder
    std::map<std::string, bool> responseDictionary;  // addresses being downloaded
    std::vector<std::thread> m_downloads;
};
