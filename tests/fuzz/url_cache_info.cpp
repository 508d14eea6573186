// The URL cache's information file beside a cached page, as read back from disk.
#include "CustomURLCache.h"
#include "FuzzSupport.h"
#include "StandInControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::resetGame();
    standin::setNetworkOverride(0);  // read only what is on disk; never download
    CustomURLCache cache(0, 1 << 20, fuzz::scratch() + "cache", 3600);
    const std::string url = "http://zivara.games.example/page";
    const std::string info = cache.cacheFilePath(CustomURLCache::cacheRequestOtherInfoFileName(url));
    const std::string page = cache.cacheFilePath(CustomURLCache::cacheRequestFileName(url));
    if (info.empty() || page.empty()) return 0;
    fuzz::writeFile(page, "<html>cached</html>");
    fuzz::writeFile(info, fuzz::text(data, size));
    cache.cachedResponseForRequest(URLRequest{url});
    return 0;
}
