/*
 * Keeps GET responses on disk as pairs of files named by 32-character lowercase hex digests: a
 * data file named from the URL, and a JSON information file named from the URL plus a suffix,
 * which holds the time, the MIME type, the encoding and the data file's name. dataFromRequest
 * serves a fresh pair while it holds m_filesMutex. Otherwise it deletes the pair and, while
 * holding m_mutex, starts a thread that downloads with curl. A 2xx body is stored, and
 * keepWithinBound then drops the oldest pairs until the folder fits the disk capacity.
 * responseDictionary allows one download per address at a time, and waitForDownloads or the
 * destructor joins every thread that was started.
 */
#include "CustomURLCache.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "SocialUtils.h"
#include "Util.h"
#include "base/JsonParse.h"
#include "base/ccLog.h"
#include "network/WebAddress.h"
#include "rapidjson/document.h"
#include "rapidjson/stringbuffer.h"
#include "rapidjson/writer.h"
#include "platform/DataFolder.h"
#include "platform/DurableWrite.h"
#include "platform/FileUtils.h"

namespace fs = std::filesystem;

namespace {

// Appended to the URL before it is digested, so the information file gets a different name from
// the data file.
const char* const kOtherInfoSuffix = "-otherInfo";
// Both timeouts are in seconds, as CURLOPT_CONNECTTIMEOUT and CURLOPT_TIMEOUT expect.
const long kConnectTimeout = 10;
const long kTransferTimeout = 30;
// A larger information file is never read, and keepWithinBound never treats one as information.
const std::size_t kMaxInfoFileSize = 64 * 1024;
// The information file is one object of texts; a little headroom over that.
const unsigned kMaxInfoDepth = 4;

// Exactly 32 characters, each 0-9 or a-f; uppercase is refused. Because of this, no name
// containing '/' or ".." can become a cache path.
bool isDigestName(const std::string& name)
{
    if (name.size() != 32) return false;
    for (char c : name)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// A regular file, at most `maxBytes` of it; never waits on a FIFO or reads a device.
bool readFile(const std::string& path, std::string* out, std::size_t maxBytes)
{
    int error = 0;
    // The error code is dropped; callers act only on success or failure.
    return cocos2d::DataFolder::readFile(path, *out, error, maxBytes);
}

// valid is set only when time parsed to a finite number and dataFile is a digest name; otherwise
// the entry counts as stale.
struct Info {
    bool valid = false;
    double time = 0;
    std::string mimeType;
    std::string textEncodingName;
    std::string dataFile;
};

// The time must be a JSON string, because str() answers empty for a number. For example,
// {"time":"12.5","dataFile":<digest>} is valid with time 12.5, and a missing MIMEType leaves it
// empty.
Info parseInfo(const std::string& text)
{
    Info info;
    rapidjson::Document doc;
    if (!cocos2d::parseJson(text, kMaxInfoDepth, &doc) || !doc.IsObject()) return info;
    auto str = [&doc](const char* key) {
        auto it = doc.FindMember(key);
        return it != doc.MemberEnd() && it->value.IsString() ? std::string(it->value.GetString()) : std::string();
    };
    std::string time = str("time");
    info.dataFile = str("dataFile");
    if (time.empty() || !isDigestName(info.dataFile)) return info;
    char* end = nullptr;
    // strtod reads a leading number, so "12abc" gives 12 and still counts.
    info.time = std::strtod(time.c_str(), &end);
    // This rejects text with no digits as well as inf and nan, so the freshness sum never sees a
    // non-finite time.
    if (end == time.c_str() || !std::isfinite(info.time)) return info;
    info.mimeType = str("MIMEType");
    info.textEncodingName = str("textEncodingName");
    info.valid = true;
    return info;
}

Info readInfo(const std::string& path)
{
    std::string text;
    if (!readFile(path, &text, kMaxInfoFileSize)) return Info();
    return parseInfo(text);
}

// user points to the body and its byte limit, which is diskCapacity. Returning anything other than
// n makes curl abort the transfer with an error. For example, with a limit of 100, 80 bytes held
// and 30 arriving, 110 > 100 gives 0.
size_t appendBody(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<std::pair<std::string*, std::size_t>*>(user);
    size_t n = size * count;
    // Larger than the whole cache: it could never be kept, stop fetching.
    if (body->first->size() + n > body->second) return 0;
    body->first->append(data, n);
    return n;
}

// "text/html; charset=UTF-8" -> "text/html" and "UTF-8".
void splitContentType(const std::string& type, std::string* mime, std::string* encoding)
{
    // Only spaces and tabs are trimmed; a string made only of them becomes empty.
    auto trim = [](std::string s) {
        size_t a = s.find_first_not_of(" \t");
        size_t b = s.find_last_not_of(" \t");
        return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
    };
    // With no ';', substr(0, npos) takes the whole type as the MIME type.
    size_t semi = type.find(';');
    *mime = trim(type.substr(0, semi));
    encoding->clear();
    if (semi == std::string::npos) return;
    std::string params = type.substr(semi + 1);
    // The match is case-sensitive, so "Charset=" yields no encoding.
    size_t at = params.find("charset=");
    if (at == std::string::npos) return;
    // 8 is the length of "charset=". Any later parameter after ';' is cut off next.
    std::string value = params.substr(at + 8);
    value = trim(value.substr(0, value.find(';')));
    // Surrounding quotes are removed, so "\"UTF-8\"" gives UTF-8.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    *encoding = value;
}

}  // namespace

CustomURLCache::CustomURLCache(std::size_t memoryCapacity, std::size_t diskCapacity, const std::string& path,
                               int time)
    : URLCache(memoryCapacity, diskCapacity, path), cacheTime(time), diskPath(path)
{
    // curl's global setup runs once per process, whatever the number of caches.
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Trailing slashes are then trimmed, so "/a/b//" becomes "/a/b", while a lone "/" is kept.
    if (diskPath.empty()) diskPath = cocos2d::FileUtils::getInstance()->getWritablePath() + "Caches";
    while (diskPath.size() > 1 && diskPath.back() == '/') diskPath.pop_back();
}

// Download threads capture this, so they must be joined before the members go away.
CustomURLCache::~CustomURLCache() { waitForDownloads(); }

double CustomURLCache::now() const
{
    // A clock set by setClock replaces the system clock.
    if (m_clock) return m_clock();
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

bool CustomURLCache::networkAvailable() const
{
    return m_networkTest ? m_networkTest() : SocialUtils::shareInstance()->isNetworkAvaliable();
}

std::string CustomURLCache::cacheRequestFileName(const std::string& url) { return Util::md5Hash(url); }

std::string CustomURLCache::cacheRequestOtherInfoFileName(const std::string& url)
{
    return Util::md5Hash(url + kOtherInfoSuffix);
}

// The folder is created on demand at every call. If that fails, it is only logged and the path is
// still returned, so the later read or write fails instead.
std::string CustomURLCache::cacheFilePath(const std::string& fileName)
{
    if (!isDigestName(fileName)) {
        cocos2d::log("URL cache: '%s' is not a cache file name, refused", cocos2d::escapeForLog(fileName).c_str());
        return std::string();
    }
    std::string folder = cacheFolderPath();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        if (ec) cocos2d::log("URL cache: cannot create %s: %s", cocos2d::escapeForLog(folder).c_str(),
                             ec.message().c_str());
    }
    return folder + "/" + fileName;
}

void CustomURLCache::deleteCacheFolder()
{
    // Takes the same lock as every other change to the folder, so no download is writing while the
    // folder goes away.
    std::lock_guard<std::mutex> lock(m_filesMutex);
    std::error_code ec;
    fs::remove_all(cacheFolderPath(), ec);
    if (ec) cocos2d::log("URL cache: cannot delete %s: %s", cocos2d::escapeForLog(cacheFolderPath()).c_str(),
                         ec.message().c_str());
}

std::shared_ptr<CachedURLResponse> CustomURLCache::cachedResponseForRequest(const URLRequest& request)
{
    // Only GET requests are served from disk; any other method is left to the base cache.
    if (request.method == "GET") return dataFromRequest(request);
    return URLCache::cachedResponseForRequest(request);
}

void CustomURLCache::removeAllCachedResponses()
{
    URLCache::removeAllCachedResponses();
    deleteCacheFolder();
}

void CustomURLCache::removeCachedResponseForRequest(const URLRequest& request)
{
    URLCache::removeCachedResponseForRequest(request);
    std::lock_guard<std::mutex> lock(m_filesMutex);
    removeFiles(request.url);
}

// Callers must already hold m_filesMutex. Errors are ignored, so missing files are no problem, and
// an empty path from cacheFilePath only fails quietly.
void CustomURLCache::removeFiles(const std::string& url)
{
    std::error_code ec;
    fs::remove(cacheFilePath(cacheRequestFileName(url)), ec);
    fs::remove(cacheFilePath(cacheRequestOtherInfoFileName(url)), ec);
}

std::shared_ptr<CachedURLResponse> CustomURLCache::dataFromRequest(const URLRequest& request)
{
    const std::string& url = request.url;
    // Taken before the download and stored as the entry's time, so freshness counts from the
    // request rather than from the end of the download.
    const double issuedAt = now();
    {
        std::lock_guard<std::mutex> lock(m_filesMutex);
        std::string dataPath = cacheFilePath(cacheRequestFileName(url));
        std::string infoPath = cacheFilePath(cacheRequestOtherInfoFileName(url));
        std::error_code ec;
        if (!dataPath.empty() && fs::exists(dataPath, ec)) {
            // Without its information the entry cannot be judged: stale.
            Info info = readInfo(infoPath);
            // For example, with cacheTime 60 and a stored time of 100.7, floor gives 100, and 100
            // + 60 = 160. That is fresh for a request at 150 and stale at 161. A cacheTime below 1
            // never expires.
            bool fresh = info.valid && (cacheTime < 1 || std::floor(info.time) + cacheTime >= issuedAt);
            std::string data;
            // A data file larger than diskCapacity fails to read and is treated as stale.
            if (fresh && readFile(dataPath, &data, diskCapacity())) {
                cocos2d::log("data from cache ...");
                auto response = std::make_shared<CachedURLResponse>();
                response->url = url;
                response->mimeType = info.mimeType;
                response->textEncodingName = info.textEncodingName;
                response->expectedContentLength = static_cast<long long>(data.size());
                response->data = std::move(data);
                return response;
            }
            cocos2d::log("cache expire ... ");
            // A stale or unreadable pair is removed while the lock is still held, before a new
            // download can store it again.
            removeFiles(url);
        }
    }
    // The network test and the download start happen outside m_filesMutex.
    if (!networkAvailable()) return nullptr;
    // Only addresses that isWebAddress accepts are downloaded.
    if (!cocos2d::network::isWebAddress(url)) return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    // A duplicate request during a download starts nothing and still answers nullptr.
    if (responseDictionary.count(url)) return nullptr;  // a download is under way
    responseDictionary[url] = true;
    // One thread per download. Threads stay in m_downloads until waitForDownloads takes them.
    m_downloads.emplace_back([this, url, issuedAt] { download(url, issuedAt); });
    return nullptr;
}

bool CustomURLCache::isDownloading(const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return responseDictionary.count(url) != 0;
}

void CustomURLCache::waitForDownloads()
{
    // Swapping under m_mutex and joining without it lets a finishing download take m_mutex itself.
    // The loop repeats for threads started during the joins.
    for (;;) {
        std::vector<std::thread> running;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            running.swap(m_downloads);
        }
        if (running.empty()) return;
        for (auto& t : running)
            if (t.joinable()) t.join();
    }
}

CustomURLCache::Download CustomURLCache::fetch(const std::string& url) const
{
    Download d;
    CURL* curl = curl_easy_init();
    if (!curl) {
        d.error = "cannot start a transfer";
        return d;
    }
    // The body is capped at diskCapacity, since a larger one could never be kept.
    std::pair<std::string*, std::size_t> body{&d.data, diskCapacity()};
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only http and https are allowed, also after a redirect, and at most 5 redirects are
    // followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using signals for its timeouts, which matters because fetch runs on worker
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeout);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    CURLcode result = curl_easy_perform(curl);
    if (result != CURLE_OK) {
        // curl's own detailed message is preferred; the generic text for the code is used only
        // when that buffer is empty.
        d.error = errorText[0] ? errorText : curl_easy_strerror(result);
    } else {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // On failure, status stays 0, which download also rejects.
        d.status = static_cast<int>(status);
        char* type = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type) d.contentType = type;
    }
    curl_easy_cleanup(curl);
    return d;
}

void CustomURLCache::download(const std::string& url, double issuedAt)
{
    Download d = fetch(url);
    {
        // Whatever the outcome, the address may be fetched again later.
        std::lock_guard<std::mutex> lock(m_mutex);
        // The address is erased before the status check, so a failed fetch can be retried on the
        // next request.
        responseDictionary.erase(url);
    }
    // Any status outside 200-299 is not kept, including a redirect left over after 5 hops.
    if (!d.error.empty() || d.status < 200 || d.status > 299) {
        cocos2d::log("error : %s", d.error.empty() ? ("HTTP status " + std::to_string(d.status)).c_str()
                                                     : cocos2d::escapeForLog(d.error).c_str());
        cocos2d::log("not cached: %s", cocos2d::escapeForLog(url).c_str());
        return;
    }
    cocos2d::log("cache url --- %s ", cocos2d::escapeForLog(url).c_str());
    store(url, issuedAt, d);
}

void CustomURLCache::store(const std::string& url, double issuedAt, const Download& d)
{
    std::string mime, encoding;
    splitContentType(d.contentType, &mime, &encoding);
    char time[64];
    // "%f" gives six decimals, so 150.25 is stored as "150.250000", which parseInfo reads back as
    // 150.25.
    std::snprintf(time, sizeof time, "%f", issuedAt);

    // The JSON is built before the lock is taken, so the lock covers only the file work.
    rapidjson::Document info;
    info.SetObject();
    auto& a = info.GetAllocator();
    info.AddMember("time", rapidjson::Value(time, a), a);
    info.AddMember("MIMEType", rapidjson::Value(mime.c_str(), a), a);
    info.AddMember("textEncodingName", rapidjson::Value(encoding.c_str(), a), a);
    info.AddMember("dataFile", rapidjson::Value(cacheRequestFileName(url).c_str(), a), a);
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    info.Accept(writer);

    std::lock_guard<std::mutex> lock(m_filesMutex);
    std::string dataPath = cacheFilePath(cacheRequestFileName(url));
    std::string infoPath = cacheFilePath(cacheRequestOtherInfoFileName(url));
    // The data first: an entry without its information counts as stale.
    if (dataPath.empty() || infoPath.empty() || !cocos2d::DataFolder::writeFile(dataPath, d.data) ||
        !cocos2d::DataFolder::writeFile(infoPath, text.GetString())) {
        cocos2d::log("URL cache: cannot write the entry of %s", cocos2d::escapeForLog(url).c_str());
        // Removes whichever half was written, so no partial entry stays behind.
        removeFiles(url);
        return;
    }
    // Trimming runs under the same lock, right after the new pair is in place.
    keepWithinBound();
}

// Callers hold m_filesMutex. The first pass lists regular files with digest names and their sizes.
// The second pairs each valid information file with its data file. The third deletes the unpaired
// files and sums the paired ones. Then the oldest pairs go until the total fits.
void CustomURLCache::keepWithinBound()
{
    struct Entry {
        double time;
        std::string info, data;
        std::uintmax_t size;
    };
    std::string folder = cacheFolderPath();
    std::error_code ec;
    std::map<std::string, std::uintmax_t> sizes;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code e;
        if (it->is_regular_file(e) && isDigestName(it->path().filename().string()))
            sizes[it->path().filename().string()] = it->file_size(e);
    }
    std::vector<Entry> entries;
    std::set<std::string> paired;
    for (auto& f : sizes) {
        // Every file small enough is tried as information; a data file simply fails to parse.
        Info info = f.second <= kMaxInfoFileSize ? readInfo(folder + "/" + f.first) : Info();
        // An information file that names itself, or a data file that is absent, forms no entry.
        if (!info.valid || !sizes.count(info.dataFile) || info.dataFile == f.first) continue;
        // An entry's size is the sum of both files.
        entries.push_back(Entry{info.time, f.first, info.dataFile, f.second + sizes[info.dataFile]});
        paired.insert(f.first);
        paired.insert(info.dataFile);
    }
    std::uintmax_t total = 0;
    for (auto& f : sizes) {
        if (paired.count(f.first)) {
            total += f.second;
        } else {
            // Left over from an entry that lost its other half.
            fs::remove(folder + "/" + f.first, ec);
        }
    }
    // And what a write killed half-way left: this cache's writes wait for the
    // folder's lock, and another game's cache in the data folder is kept out
    // by the data folder's lock.
    cocos2d::DurableWrite::removeStaleTemporaries(folder);
    // Oldest first. For example, with a capacity of 100 and A (time 1, 60 bytes) and B (time 2, 70
    // bytes), the total is 130. Removing A leaves 70, and the loop stops.
    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) { return x.time < y.time; });
    for (const Entry& e : entries) {
        if (total <= diskCapacity()) break;
        fs::remove(folder + "/" + e.info, ec);
        fs::remove(folder + "/" + e.data, ec);
        // The total shrinks even when a removal fails.
        total -= e.size;
    }
}
