/*
 * Tests the digest helpers and the URL cache that stores successful GET responses on disk under
 * digest file names. Each test gets its own temporary folder and a loopback HTTP server. Its
 * cache's clock and network check read the fixture's _clock and _network, so time and connectivity
 * are set directly. A lookup returns a stored response or starts a background download;
 * waitForDownloads lets a second lookup see the result. The tests cover expiry, what gets stored,
 * file names, the size bound with oldest-first eviction, damaged information files, planted links
 * and FIFOs.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "../engine/PlantedFiles.h"
#include "CustomURLCache.h"
#include "LoopbackHttpServer.h"
#include "Util.h"

namespace fs = std::filesystem;

// Known digests for empty text and "abc" pin the algorithms; the Chinese text checks that all six
// UTF-8 bytes are digested, not two characters.
TEST(Digests, KnownVectorsAndEveryUtf8Byte)
{
    struct Case {
        std::string text, md5, sha1;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        // Two Chinese characters are six bytes; digesting them as two would differ.
        {"你好", "7eca689f0d3389d9dea66ae112e5cfd7", "440ee0853ad1e99f962b63e459ef992d7c211722"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::md5Hash(c.text), c.md5) << c.text;
        EXPECT_EQ(Util::sha1(c.text), c.sha1) << c.text;
    }
}

class URLCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/zq-urlcache-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        _dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    std::unique_ptr<CustomURLCache> makeCache(int cacheTime, std::size_t capacity = 1 << 20)
    {
        // Every cache in a test uses the same folder under _dir, so a second cache sees what the
        // first stored. capacity defaults to 1 MiB.
        auto cache = std::make_unique<CustomURLCache>(0, capacity, _dir, cacheTime);
        cache->setClock([this] { return _clock; });
        cache->setNetworkTest([this] { return _network; });
        return cache;
    }

    // Asks once (starting the download), waits for it, asks again.
    std::shared_ptr<CachedURLResponse> fetchTwice(CustomURLCache& cache, const std::string& url)
    {
        // The first lookup must miss, which proves a later hit came from the download it started.
        EXPECT_EQ(cache.dataFromRequest({url}), nullptr) << "not stored yet: " << url;
        cache.waitForDownloads();
        return cache.dataFromRequest({url});
    }

    std::uintmax_t folderSize(const CustomURLCache& cache) const
    {
        std::uintmax_t total = 0;
        std::error_code ec;
        // Counts only the files directly in the folder; a missing folder sets the error code and
        // gives 0.
        for (auto& f : fs::directory_iterator(cache.cacheFolderPath(), ec)) total += f.file_size();
        return total;
    }

    std::string _dir;
    // The half second checks how fractional times are counted when an entry is stored.
    double _clock = 1000.5;
    bool _network = true;
    LoopbackHttpServer _server;
};

TEST_F(URLCacheTest, StoresAPageAndServesItFromDisk)
{
    _server.respond("/page", 200, "<html>你好</html>");
    auto cache = makeCache(0);
    const std::string url = _server.baseUrl() + "/page";
    auto response = fetchTwice(*cache, url);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->data, "<html>你好</html>");
    EXPECT_EQ(response->expectedContentLength, static_cast<long long>(response->data.size()));
    EXPECT_EQ(response->url, url);
    // One server request for two lookups shows the second answer came from disk.
    EXPECT_EQ(_server.requests().size(), 1u);  // the second answer came from disk

    // File names are the address's digests, nothing else.
    EXPECT_TRUE(fs::exists(cache->cacheFolderPath() + "/" + Util::md5Hash(url)));
    EXPECT_TRUE(fs::exists(cache->cacheFolderPath() + "/" + Util::md5Hash(url + "-otherInfo")));

    // A new cache over the same folder still has it.
    auto again = makeCache(0);
    EXPECT_NE(again->dataFromRequest({url}), nullptr);
    EXPECT_EQ(_server.requests().size(), 1u);
}

TEST_F(URLCacheTest, EntriesExpireAfterTheCacheTime)
{
    _server.respond("/p", 200, "x");
    const std::string url = _server.baseUrl() + "/p";
    auto cache = makeCache(60);
    ASSERT_NE(fetchTwice(*cache, url), nullptr);  // stored at 1000.5, counted as 1000
    // At 1060 the entry is exactly 60 seconds old and still served. At 1060.25 it is 60.25 seconds
    // old, so it is stale and its data file is deleted.
    _clock = 1060;
    EXPECT_NE(cache->dataFromRequest({url}), nullptr);
    _network = false;  // so the stale lookup starts no new download
    _clock = 1060.25;
    EXPECT_EQ(cache->dataFromRequest({url}), nullptr);
    EXPECT_FALSE(fs::exists(cache->cacheFolderPath() + "/" + Util::md5Hash(url)));
}

TEST_F(URLCacheTest, OnlySuccessfulGetResponsesAreKept)
{
    _server.respond("/missing", 404, "not here");
    _server.respond("/broken", 500, "oops");
    _server.respond("/form", 200, "posted");
    auto cache = makeCache(0);
    // A 404 or a 500 is not stored, and the download stops being marked as running, so the next
    // ask fetches again.
    for (const char* path : {"/missing", "/broken"}) {
        const std::string url = _server.baseUrl() + path;
        EXPECT_EQ(fetchTwice(*cache, url), nullptr) << path;
        cache->waitForDownloads();
        EXPECT_FALSE(cache->isDownloading(url)) << "a failed download may be tried again";
    }
    // A POST is never answered from disk and starts no download.
    URLRequest post{_server.baseUrl() + "/form", "POST"};
    EXPECT_EQ(cache->cachedResponseForRequest(post), nullptr);
    cache->waitForDownloads();
    EXPECT_FALSE(fs::exists(cache->cacheFolderPath() + "/" + Util::md5Hash(post.url)));
    // Offline: nothing is fetched.
    _network = false;
    _server.respond("/later", 200, "x");
    EXPECT_EQ(fetchTwice(*cache, _server.baseUrl() + "/later"), nullptr);
    // Each failed address was fetched once per ask, two times each, giving four; the POST and the
    // offline lookups added none.
    EXPECT_EQ(_server.requests().size(), 4u);
}

TEST_F(URLCacheTest, RefusesFileNamesThatAreNotDigests)
{
    auto cache = makeCache(0);
    // Separators, dot segments, absolute paths, empty names and upper-case digests are all refused
    // with an empty path. Only a lower-case 32-digit hex name maps into the folder.
    for (const char* name : {"../../etc/passwd", "/tmp/x", "..", "", "D495655882F9D46F63A4F23FEACB0C09",
                             "d41d8cd98f00b204e9800998ecf8427e/../x"}) {
        EXPECT_EQ(cache->cacheFilePath(name), "") << name;
    }
    // Refused names must not create the cache folder.
    EXPECT_FALSE(fs::exists(cache->cacheFolderPath()));
    EXPECT_EQ(cache->cacheFilePath("d41d8cd98f00b204e9800998ecf8427e"),
              cache->cacheFolderPath() + "/d41d8cd98f00b204e9800998ecf8427e");

    // An address full of path pieces still lands in the folder under its digest.
    _server.respond("/x", 200, "y");  // the transfer resolves the dot segments
    const std::string url = _server.baseUrl() + "/../../x";
    EXPECT_NE(fetchTwice(*cache, url), nullptr);
    int files = 0;
    // The whole temporary tree must hold exactly the entry's two files, both directly in the cache
    // folder.
    for (auto& f : fs::recursive_directory_iterator(_dir)) {
        if (!f.is_regular_file()) continue;
        ++files;
        EXPECT_EQ(f.path().parent_path(), fs::path(cache->cacheFolderPath()));
    }
    EXPECT_EQ(files, 2);
}

TEST_F(URLCacheTest, KeepsWithinItsBoundDroppingTheOldest)
{
    const std::size_t bound = 700;
    auto cache = makeCache(0, bound);
    std::vector<std::string> urls;
    // Each page is 200 bytes, and the clock moves 10 seconds per page so storage times differ.
    // Four pages exceed the 700-byte bound, so the folder is checked against it after each store.
    for (int i = 0; i < 4; ++i) {
        std::string path = "/big" + std::to_string(i);
        _server.respond(path, 200, std::string(200, static_cast<char>('a' + i)));
        urls.push_back(_server.baseUrl() + path);
        _clock += 10;
        EXPECT_EQ(fetchTwice(*cache, urls.back()) != nullptr, true) << path;
        EXPECT_LE(folderSize(*cache), bound);
    }
    _network = false;
    // With the network off, lookups only read the disk: the first page was evicted and the last
    // was kept.
    EXPECT_EQ(cache->dataFromRequest({urls[0]}), nullptr) << "the oldest went first";
    EXPECT_NE(cache->dataFromRequest({urls[3]}), nullptr);

    // A page larger than the whole cache is never kept.
    _network = true;
    _server.respond("/huge", 200, std::string(bound + 1, 'z'));
    // A 701-byte page cannot fit a 700-byte cache, so it is not stored and the bound still holds.
    EXPECT_EQ(fetchTwice(*cache, _server.baseUrl() + "/huge"), nullptr);
    EXPECT_LE(folderSize(*cache), bound);
}

TEST_F(URLCacheTest, DataWithoutItsInformationIsStale)
{
    _server.respond("/p", 200, "x");
    const std::string url = _server.baseUrl() + "/p";
    // Damaged, and nested as deep as the file's size bound lets it be.
    for (const std::string& info : {std::string("not json"), std::string(60 * 1024, '[')}) {
        SCOPED_TRACE(info.substr(0, 10));
        _network = true;
        auto cache = makeCache(0);
        ASSERT_NE(fetchTwice(*cache, url), nullptr);
        // Overwrites the information file of a good entry. With the network off, the lookup must
        // treat the entry as stale and delete its data file too.
        std::ofstream(cache->cacheFolderPath() + "/" + Util::md5Hash(url + "-otherInfo")) << info;
        _network = false;
        EXPECT_EQ(cache->dataFromRequest({url}), nullptr);
        EXPECT_FALSE(fs::exists(cache->cacheFolderPath() + "/" + Util::md5Hash(url)));

        // Clearing the cache removes the folder itself.
        cache->removeAllCachedResponses();
        EXPECT_FALSE(fs::exists(cache->cacheFolderPath()));
    }
}

// An entry's files are written through temporary files of their own: links
// planted under the names a write could be expected to use are not followed.
// And what is no file (a FIFO where a cache file should be) is never waited on.
TEST_F(URLCacheTest, WritesFollowNoPlantedLinkAndReadsNeverWait)
{
    _server.respond("/p", 200, "page");
    const std::string url = _server.baseUrl() + "/p";
    auto cache = makeCache(0);
    const std::string data = cache->cacheFilePath(Util::md5Hash(url));
    const std::string info = cache->cacheFilePath(Util::md5Hash(url + "-otherInfo"));
    const std::string target = _dir + "/elsewhere";
    std::ofstream(target) << "someone else's file";
    // Symlinks at the .part and .tmp names of both files point at an outside file, which must be
    // left unchanged after the entry is written.
    for (const std::string& planted : {data + ".part", info + ".part", data + ".tmp", info + ".tmp"})
        ASSERT_EQ(::symlink(target.c_str(), planted.c_str()), 0) << planted;

    auto response = fetchTwice(*cache, url);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->data, "page");
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "someone else's file");
    // symlink_status does not follow links, so this proves the entry's files are real files; the
    // planted .part link is left in place.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(data)));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(info)));
    EXPECT_TRUE(fs::is_symlink(data + ".part"));

    // Each round stores a fresh entry and then replaces one of its files with a FIFO, which would
    // block a reader while it has no writer.
    for (const std::string& fifo : {data, info}) {
        SCOPED_TRACE(fifo == data ? "data file" : "information file");
        // A fresh entry, whatever the last round left.
        fs::remove(data);
        fs::remove(info);
        _network = true;
        ASSERT_NE(fetchTwice(*cache, url), nullptr);
        _network = false;
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        // The entry with a FIFO in place must give no response, and the lookup must return within
        // the limit passed to runWithin.
        EXPECT_EQ(runWithin(5, [&cache, &url] { return cache->dataFromRequest({url}) == nullptr ? 0 : 1; }), 0)
            << "-1: the lookup waited on the FIFO";
    }
}
