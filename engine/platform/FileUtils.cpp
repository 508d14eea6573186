/*
 * Resolves resource names to full paths through an ordered list of search paths, caching only the
 * hits, reads whole files through stdio, and works out the per-user data directory from
 * XDG_DATA_HOME or the home folder. One mutex guards the search paths, the cache and the data
 * directory, so a change of search paths and the lookups that use them never interleave. Changing
 * the search paths empties the cache, so every name is then looked up afresh. The state-file calls
 * near the end do nothing of their own: each passes straight on to DataFolder or DurableWrite.
 */
#include "platform/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ccLog.h"
#include "platform/DataFolder.h"
#include "platform/DurableWrite.h"

namespace cocos2d {

namespace {

// Made by the first getInstance and deleted by destroyInstance; after that, the next getInstance
// makes a new one.
FileUtils* s_instance = nullptr;

// The program's own name names its data directory.
std::string applicationDirName()
{
    char buffer[4096];
    // On failure (n is -1) or an empty result the fixed name is used; readlink writes no NUL, so
    // the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return "cocos2d-app";
    }
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    // "/usr/games/mygame" gives "mygame"; a path with no slash is returned whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withTrailingSlash(std::string dir)
{
    // "res" becomes "res/"; an empty string stays empty and so still means the current directory.
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    // stat follows links, so a link to a regular file counts as one.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    // An empty HOME is treated as unset.
    if (home && *home) {
        return home;
    }
    // A service started without HOME still has a passwd entry.
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    // found stays null when the user has no passwd entry; then "/tmp" is used.
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "/tmp";
}

// The folder the default data directory goes in, and the home it lies below
// (empty when XDG_DATA_HOME names the folder).
std::string defaultDataBase(std::string* home)
{
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Cleared first so the caller sees "" whenever XDG_DATA_HOME decides the folder.
    home->clear();
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (xdg && xdg[0] == '/') {
        // XDG_DATA_HOME=/data gives "/data" with an empty home; a relative or unset one with
        // HOME=/home/u gives "/home/u/.local/share" and home "/home/u".
        return xdg;
    }
    *home = homeDirectory();
    return *home + "/.local/share";
}

}  // namespace

FileUtils* FileUtils::getInstance()
{
    if (!s_instance) {
        s_instance = new FileUtils();
    }
    return s_instance;
}

void FileUtils::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

bool FileUtils::isAbsolutePath(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const
{
    struct stat st;
    return !dirPath.empty() && ::stat(dirPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::resolve(const std::string& filename) const
{
    if (filename.empty()) {
        return std::string();
    }
    if (isAbsolutePath(filename)) {
        // An absolute path is checked afresh on every call and never cached or searched.
        return isRegularFile(filename) ? filename : std::string();
    }

    // Held across the stat calls so the list cannot change while it is walked and the cache always
    // matches the current list.
    std::lock_guard<std::mutex> lock(_mutex);
    auto cached = _fullPathCache.find(filename);
    if (cached != _fullPathCache.end()) {
        return cached->second;
    }
    std::string found;
    if (_searchPaths.empty()) {
        if (isRegularFile(filename)) {
            found = filename;
        }
    } else {
        // The first directory holding a regular file wins: with "res/hd/" before "res/" and
        // "bg1.png" in both, the result is "res/hd/bg1.png".
        for (const std::string& dir : _searchPaths) {
            std::string candidate = dir + filename;
            if (isRegularFile(candidate)) {
                found = candidate;
                break;
            }
        }
    }
    // Only hits are cached: a file that appears later must still be found.
    if (!found.empty()) {
        _fullPathCache.emplace(filename, found);
    }
    return found;
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const
{
    // resolve itself never logs, which is why isFileExist stays silent and only this call reports
    // a miss.
    std::string path = resolve(filename);
    if (path.empty()) {
        log("FileUtils: file not found: \"%s\"", escapeForLog(filename).c_str());
    }
    return path;
}

bool FileUtils::isFileExist(const std::string& filename) const
{
    return !resolve(filename).empty();
}

bool FileUtils::readWhole(const std::string& filename, std::string& out) const
{
    out.clear();
    std::string path = fullPathForFilename(filename);
    if (path.empty()) {
        return false;
    }
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        log("FileUtils: cannot open \"%s\": %s", escapeForLog(path).c_str(), std::strerror(errno));
        return false;
    }
    char buffer[65536];
    size_t n;
    // fread returns 0 both at end of file and on error; ferror below tells them apart.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.append(buffer, n);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("FileUtils: cannot read \"%s\"", escapeForLog(path).c_str());
        // Part of a file read before an error is dropped so no caller sees half a file.
        out.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    std::string text;
    // The result is dropped, so a missing file, an unreadable one and an empty one all give "".
    readWhole(filename, text);
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const
{
    std::string bytes;
    readWhole(filename, bytes);
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void FileUtils::addSearchPath(const std::string& dir, bool front)
{
    std::lock_guard<std::mutex> lock(_mutex);
    std::string path = withTrailingSlash(dir);
    if (front) {
        // With front set, this directory is searched before every one added earlier.
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
    // Earlier hits may now belong to another directory, so none are kept.
    _fullPathCache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _searchPaths.clear();
    for (const std::string& dir : dirs) {
        _searchPaths.push_back(withTrailingSlash(dir));
    }
    _fullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _searchPaths;
}

std::string FileUtils::getDefaultWritablePath()
{
    std::string home;
    // With no XDG_DATA_HOME, HOME=/home/u and a program named "mygame":
    // "/home/u/.local/share/mygame/".
    return withTrailingSlash(defaultDataBase(&home)) + applicationDirName() + "/";
}

std::string FileUtils::missingHomeFolder()
{
    std::string home;
    defaultDataBase(&home);
    // Empty when XDG_DATA_HOME is used (home left "") or when the home exists.
    return home.empty() || isFolder(home) ? std::string() : home;
}

std::string FileUtils::getWritablePath() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    // Worked out once: later calls return the stored path even if creating it failed, and a path
    // set earlier by setWritablePath is kept.
    if (_writablePath.empty()) {
        _writablePath = getDefaultWritablePath();
        const std::string home = missingHomeFolder();
        if (!home.empty()) {
            // The path is still stored and returned, but nothing is created beneath a home that
            // does not exist.
            log("FileUtils: the home folder \"%s\" does not exist; no data directory is made under it",
                escapeForLog(home).c_str());
        } else if (!createDirectory(_writablePath)) {
            log("FileUtils: cannot create the data directory \"%s\": %s", escapeForLog(_writablePath).c_str(),
                std::strerror(errno));
        }
    }
    return _writablePath;
}

bool FileUtils::setWritablePath(const std::string& dir)
{
    if (dir.empty()) {
        log("FileUtils: empty data directory ignored");
        // Rejected because withTrailingSlash would leave "" and the data directory must end with
        // '/'.
        return false;
    }
    std::string path = withTrailingSlash(dir);
    // The directory is made before the lock is taken, and the stored path is replaced only on
    // success, so a failure keeps the previous one.
    if (!createDirectory(path)) {
        log("FileUtils: cannot create the data directory \"%s\": %s", escapeForLog(path).c_str(), std::strerror(errno));
        return false;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    _writablePath = path;
    return true;
}

bool FileUtils::createDirectory(const std::string& dirPath)
{
    return DurableWrite::makeFolders(dirPath);
}

bool FileUtils::readFileAt(const std::string& path, std::string& bytes, int& error, size_t maxBytes)
{
    // These forwarders add no checks or log lines; the errors, limits and logging are those of the
    // called functions.
    return DataFolder::readFile(path, bytes, error, maxBytes);
}

std::string FileUtils::describeReadError(int error)
{
    return DurableWrite::describeReadError(error);
}

bool FileUtils::isForeignStateFile(int error)
{
    return DurableWrite::isForeignStateFile(error);
}

bool FileUtils::writeFileDurably(const std::string& path, const std::string& bytes)
{
    return DataFolder::writeFile(path, bytes);
}

int FileUtils::lastWriteError()
{
    return DataFolder::lastWriteError();
}

bool FileUtils::writeFileWhole(const std::string& path, const std::string& bytes)
{
    return DurableWrite::writeWhole(path, bytes);
}

std::string FileUtils::setAside(const std::string& path, const std::string& why)
{
    return DataFolder::setAside(path, why);
}

std::string FileUtils::setAsideIn(int dirFd, const std::string& dirPath, const std::string& name,
                                  const std::string& why)
{
    return DurableWrite::setAsideIn(dirFd, dirPath, name, why);
}

int FileUtils::removeStaleTemporaries(const std::string& dir)
{
    return DurableWrite::removeStaleTemporaries(dir);
}

int FileUtils::removeStaleTemporariesIn(int dirFd, const std::string& dirPath)
{
    return DurableWrite::removeStaleTemporariesIn(dirFd, dirPath);
}

}  // namespace cocos2d
