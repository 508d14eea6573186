#include "platform/FileUtils.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ccLog.h"
#include "testing/EngineTesting.h"
#include "testing/WriteFault.h"

namespace cocos2d {

namespace {

FileUtils* s_instance = nullptr;

// The program's own name names its data directory.
std::string applicationDirName()
{
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) {
        return "cocos2d-app";
    }
    std::string path(buffer, static_cast<size_t>(n));
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string withTrailingSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string homeDirectory()
{
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return home;
    }
    // A service started without HOME still has a passwd entry.
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "/tmp";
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
        return isRegularFile(filename) ? filename : std::string();
    }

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
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        out.append(buffer, n);
    }
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        log("FileUtils: cannot read \"%s\"", escapeForLog(path).c_str());
        out.clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const
{
    std::string text;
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
        _searchPaths.insert(_searchPaths.begin(), path);
    } else {
        _searchPaths.push_back(path);
    }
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
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        base = homeDirectory() + "/.local/share";
    }
    return withTrailingSlash(base) + applicationDirName() + "/";
}

std::string FileUtils::getWritablePath() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_writablePath.empty()) {
        _writablePath = getDefaultWritablePath();
        if (!createDirectory(_writablePath)) {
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
        return false;
    }
    std::string path = withTrailingSlash(dir);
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
    if (dirPath.empty()) {
        errno = ENOENT;
        return false;
    }
    std::string path = dirPath;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            return true;
        }
        errno = ENOTDIR;
        return false;
    }
    // Make each missing ancestor in turn.
    for (size_t pos = 1; pos <= path.size(); ++pos) {
        if (pos == path.size() || path[pos] == '/') {
            std::string prefix = path.substr(0, pos);
            if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
                return false;
            }
        }
    }
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

std::string directoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

bool writeAll(int fd, const std::string& text)
{
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

bool FileUtils::writeFileDurably(const std::string& path, const std::string& text)
{
    if (testing::failWriteIfInjected(path)) return false;
    std::string dir = directoryOf(path);
    if (!createDirectory(dir)) {
        log("FileUtils: cannot create \"%s\": %s", escapeForLog(dir).c_str(), std::strerror(errno));
        return false;
    }
    std::string tmpPath = path + ".tmp";
    int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write \"%s\": %s", escapeForLog(tmpPath).c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(tmpPath.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        log("FileUtils: cannot save \"%s\": %s", escapeForLog(path).c_str(), std::strerror(savedErrno));
        ::unlink(tmpPath.c_str());
        return false;
    }
    // The rename itself is durable only once the directory is synced.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (::fsync(dirFd) != 0) {
            log("FileUtils: cannot sync \"%s\": %s", escapeForLog(dir).c_str(), std::strerror(errno));
        }
        ::close(dirFd);
    }
    testing::durableWriteDone();
    return true;
}

bool FileUtils::readFileAt(const std::string& path, std::string& text, int& error)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return false;
    }
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            ::close(fd);
            return false;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

}  // namespace cocos2d
