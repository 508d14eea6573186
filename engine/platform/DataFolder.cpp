#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "base/ccLog.h"
#include "platform/FileUtils.h"

namespace cocos2d {

namespace {

// What the log last said of the held folder: each change is told once, not
// at every save.
enum class Noted { Held, Removed, InUse, Failed };

struct Held {
    std::mutex mutex;
    std::unique_ptr<DirectoryLock> lock;
    std::string path;  // as it was given, with a trailing '/'
    std::string lockFileName;
    std::string failedPath;
    // Made again after it was removed: what another holder left there is
    // not the game's, and goes aside before the game first writes a name.
    bool madeAgain = false;
    std::set<std::string> writtenSince;
    Noted noted = Noted::Held;
};

// Never destroyed: the stores are saved up to the very end of the program.
Held& held()
{
    static Held* instance = new Held();
    return *instance;
}

std::string withoutTrailingSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The parts of `path` below the held folder ("Caches", "x"); empty when it
// does not lie within it.
std::vector<std::string> partsWithin(const Held& h, const std::string& path)
{
    std::vector<std::string> parts;
    if (h.path.empty() || path.size() <= h.path.size() || path.compare(0, h.path.size(), h.path) != 0) {
        return parts;
    }
    size_t start = h.path.size();
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            return {};  // leads out of the folder: the caller's, by its path
        }
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

bool isRemoved(int dirFd)
{
    struct stat st;
    return ::fstat(dirFd, &st) == 0 && st.st_nlink == 0;
}

// The folder was removed under the game: made again at its path and locked,
// so that the game writes only where it holds the lock. False, errno set,
// while it cannot be (another game holds what is there now).
bool takeAgain(Held& h)
{
    const std::string dir = withoutTrailingSlash(h.path);
    if (h.noted == Noted::Held) {
        log("DataFolder: the data folder \"%s\" was removed; making it again", escapeForLog(dir).c_str());
        h.noted = Noted::Removed;
    }
    int error = 0;
    auto lock = std::make_unique<DirectoryLock>();
    DirectoryLock::Result result = DirectoryLock::Result::Failed;
    if (FileUtils::createDirectory(h.path)) {
        result = lock->lock(h.path, h.lockFileName, error);
    } else {
        error = errno;
    }
    switch (result) {
    case DirectoryLock::Result::Locked:
        if (h.noted != Noted::Removed) {
            log("DataFolder: the data folder \"%s\" is free again; saving there", escapeForLog(dir).c_str());
        }
        h.lock = std::move(lock);
        h.noted = Noted::Held;
        h.madeAgain = true;
        h.writtenSince.clear();
        FileUtils::removeStaleTemporariesIn(h.lock->directoryFd(), dir);
        return true;
    case DirectoryLock::Result::InUse:
        if (h.noted != Noted::InUse) {
            log("DataFolder: the data folder \"%s\" is in use by another instance of the game; nothing is saved "
                "until it is free",
                escapeForLog(dir).c_str());
            h.noted = Noted::InUse;
        }
        errno = EBUSY;
        return false;
    case DirectoryLock::Result::Failed:
        break;
    }
    if (h.noted != Noted::Failed) {
        log("DataFolder: cannot make the data folder \"%s\" again (%s); nothing is saved until it can be",
            escapeForLog(dir).c_str(), FileUtils::describeReadError(error).c_str());
        h.noted = Noted::Failed;
    }
    errno = error;
    return false;
}

}  // namespace

DirectoryLock::Result DataFolder::hold(const std::string& dir, const std::string& lockFileName, int& error)
{
    Held& h = held();
    std::lock_guard<std::mutex> guard(h.mutex);
    if (h.lock) {
        return DirectoryLock::Result::Locked;
    }
    auto lock = std::make_unique<DirectoryLock>();
    const DirectoryLock::Result result = lock->lock(dir, lockFileName, error);
    h.failedPath = lock->failedPath();
    if (result != DirectoryLock::Result::Locked) {
        return result;
    }
    h.lock = std::move(lock);
    h.path = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    h.lockFileName = lockFileName;
    h.madeAgain = false;
    h.writtenSince.clear();
    h.noted = Noted::Held;
    // No other instance writes here: what a killed one left half-written goes.
    FileUtils::removeStaleTemporariesIn(h.lock->directoryFd(), withoutTrailingSlash(h.path));
    return result;
}

std::string DataFolder::failedPath()
{
    Held& h = held();
    std::lock_guard<std::mutex> guard(h.mutex);
    return h.failedPath;
}

void DataFolder::release()
{
    Held& h = held();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.lock.reset();
    h.path.clear();
    h.madeAgain = false;
    h.writtenSince.clear();
    h.noted = Noted::Held;
}

DataFolder::Open DataFolder::openFolderOf(const std::string& path, bool forWrite, int& dirFd, std::string& name,
                                          std::string& dirPath)
{
    Held& h = held();
    // Also keeps a folder from being taken again twice at once (the URL
    // cache writes from its download threads).
    std::lock_guard<std::mutex> guard(h.mutex);
    if (!h.lock) {
        return Open::Outside;
    }
    const std::vector<std::string> parts = partsWithin(h, path);
    if (parts.empty()) {
        return Open::Outside;
    }
    if (forWrite && isRemoved(h.lock->directoryFd()) && !takeAgain(h)) {
        return Open::Refused;
    }
    int fd = ::fcntl(h.lock->directoryFd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        return Open::Refused;
    }
    std::string where = withoutTrailingSlash(h.path);
    std::string relative;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        // A link in a subfolder's place would lead out of the folder: not followed.
        int next = ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && forWrite &&
            (::mkdirat(fd, parts[i].c_str(), 0755) == 0 || errno == EEXIST)) {
            next = ::openat(fd, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        const int error = errno;
        ::close(fd);
        if (next < 0) {
            errno = error;
            return Open::Refused;
        }
        fd = next;
        where += "/" + parts[i];
        relative += parts[i] + "/";
    }
    relative += parts.back();
    if (h.madeAgain) {
        if (!forWrite && h.writtenSince.count(relative) == 0) {
            // What is there is another holder's, not the game's state.
            ::close(fd);
            errno = ENOENT;
            return Open::Refused;
        }
        struct stat st;
        if (forWrite && h.writtenSince.count(relative) == 0 &&
            ::fstatat(fd, parts.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            FileUtils::setAsideIn(fd, where, parts.back(), "was left by another holder of the data folder").empty()) {
            // Never written over: it stays, and the game's write waits.
            ::close(fd);
            errno = EEXIST;
            return Open::Refused;
        }
        if (forWrite) {
            h.writtenSince.insert(relative);
        }
    }
    dirFd = fd;
    name = parts.back();
    dirPath = where;
    return Open::Opened;
}

}  // namespace cocos2d
