#include "platform/DataFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "base/ccLog.h"
#include "testing/EngineTesting.h"

namespace cocos2d {

namespace {

// What the log last said of the held folder: each change is told once, not
// at every save.
enum class Noted { Held, Gone, InUse, NotAFolder, Failed };

struct Held {
    std::mutex mutex;
    std::unique_ptr<DirectoryLock> lock;
    std::string path;  // as resolved at start, with a trailing '/'
    std::string lockFileName;
    std::string failedPath;
    // The folder held: the one its path must name.
    dev_t device = 0;
    ino_t inode = 0;
    // A write in it failed as in a folder that is no more.
    bool gone = false;
    // Taken again after it left its path: what another holder left there is
    // not the game's, and goes aside as the game first writes each name.
    bool takenAgain = false;
    std::set<std::string> writtenSince;
    unsigned generation = 0;
    Noted noted = Noted::Held;
    // Why the state cannot be saved at the path now, and the error it gives.
    std::string unavailable;
    int unavailableError = 0;
    std::vector<std::function<bool()>> writers;
};

std::atomic<int> s_lastWriteError{0};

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

// The folder that holds the data folder, opened by walking its path from
// "/" one part at a time, never through a link: a link anywhere on the path
// (not only at its last part) leads somewhere else than the path says. With
// `make`, missing folders on the way are made. -1, errno set, when it cannot
// be opened (ELOOP or ENOTDIR: a link or something else than a folder
// stands in a part's place).
int openParentWithoutLinks(const std::string& dir, bool make)
{
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    size_t start = 1;
    const size_t last = dir.rfind('/');
    while (fd >= 0 && last != std::string::npos && start < last) {
        size_t end = dir.find('/', start);
        const std::string part = dir.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") {
            continue;
        }
        int next = ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 && errno == ENOENT && make && (::mkdirat(fd, part.c_str(), 0755) == 0 || errno == EEXIST)) {
            next = ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        const int error = errno;
        ::close(fd);
        fd = next;
        errno = error;
    }
    return fd;
}

// The last part of the folder's path.
std::string folderName(const Held& h)
{
    const std::string dir = withoutTrailingSlash(h.path);
    return dir.substr(dir.rfind('/') + 1);
}

// Whether the path names the folder held: the same folder, found at the
// path without following a link.
bool pathNamesHeld(const Held& h)
{
    if (h.gone) {
        return false;
    }
    const int parent = openParentWithoutLinks(withoutTrailingSlash(h.path), false);
    if (parent < 0) {
        return false;
    }
    struct stat st;
    const bool same = ::fstatat(parent, folderName(h).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                      S_ISDIR(st.st_mode) && st.st_dev == h.device && st.st_ino == h.inode;
    ::close(parent);
    return same;
}

void holdLock(Held& h, std::unique_ptr<DirectoryLock> lock)
{
    struct stat st;
    if (::fstat(lock->directoryFd(), &st) == 0) {
        h.device = st.st_dev;
        h.inode = st.st_ino;
    }
    h.lock = std::move(lock);
    h.gone = false;
    h.writtenSince.clear();
    ++h.generation;
    h.noted = Noted::Held;
    h.unavailable.clear();
    h.unavailableError = 0;
    // No other instance writes here: what a killed one left half-written goes.
    DurableWrite::removeStaleTemporariesIn(h.lock->directoryFd(), withoutTrailingSlash(h.path));
}

// The state cannot be saved at the path now: told once for each new reason
// (`what` follows the folder's path in the log line).
bool unavailable(Held& h, Noted noted, int error, const std::string& why, const std::string& what)
{
    if (h.noted != noted) {
        log("DataFolder: the data folder \"%s\" %s", escapeForLog(withoutTrailingSlash(h.path)).c_str(),
            what.c_str());
        h.noted = noted;
    }
    h.unavailable = why;
    h.unavailableError = error;
    errno = error;
    return false;
}

const char kNotAFolder[] = "something else than a folder stands at its path";

bool notAFolder(Held& h)
{
    return unavailable(h, Noted::NotAFolder, ENOTDIR, kNotAFolder,
                       "is no more at its path, and what stands there is no folder (a link, a file or another "
                       "thing): nothing is saved there");
}

// The path no longer names the folder held: the folder at the path is made
// (when missing) and locked, and held from now on, through the folder above
// it as found at the path without following a link. False, errno set, while
// that cannot be.
bool takeAgain(Held& h)
{
    const std::string dir = withoutTrailingSlash(h.path);
    if (h.noted == Noted::Held) {
        log("DataFolder: the data folder \"%s\" is gone from its path; taking the path again and saving everything "
            "there",
            escapeForLog(dir).c_str());
        h.noted = Noted::Gone;
    }
    const int parent = openParentWithoutLinks(dir, true);
    if (parent < 0) {
        const int error = errno;
        if (error == ELOOP || error == ENOTDIR) {
            return notAFolder(h);
        }
        return unavailable(h, Noted::Failed, error, "the data folder cannot be made at its path",
                           "cannot be made again (" + DurableWrite::describeReadError(error) +
                               "); nothing is saved until it can be");
    }
    // Made and locked in the folder just found, whatever its path names meanwhile.
    struct ParentFd {
        int fd;
        ~ParentFd() { ::close(fd); }
    } closeParent{parent};
    const std::string name = folderName(h);
    struct stat st;
    if (::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT || (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST) ||
            ::fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            return unavailable(h, Noted::Failed, error, "the data folder cannot be made at its path",
                               "cannot be made again (" + DurableWrite::describeReadError(error) +
                                   "); nothing is saved until it can be");
        }
        testing::takeStepDone();
    }
    if (!S_ISDIR(st.st_mode)) {
        return notAFolder(h);
    }
    if (!h.gone || st.st_dev != h.device || st.st_ino != h.inode) {
        auto lock = std::make_unique<DirectoryLock>();
        int error = 0;
        const DirectoryLock::Result result = lock->lockAt(parent, name, dir, h.lockFileName, error);
        testing::takeStepDone();
        if (result == DirectoryLock::Result::InUse) {
            return unavailable(h, Noted::InUse, EBUSY, "another instance of the game holds the data folder",
                               "is in use by another instance of the game; nothing is saved until it is free");
        }
        if (result != DirectoryLock::Result::Locked) {
            // A link put in the folder's place since it was looked at is not followed.
            if (error == ELOOP || error == ENOTDIR) {
                return notAFolder(h);
            }
            return unavailable(h, Noted::Failed, error, "the data folder at its path cannot be locked",
                               "cannot be locked again (" + DurableWrite::describeReadError(error) +
                                   "); nothing is saved until it can be");
        }
        if (h.noted == Noted::InUse) {
            log("DataFolder: the data folder \"%s\" is free again; saving there", escapeForLog(dir).c_str());
        }
        // The folder that left the path (moved away) is let go with its lock.
        holdLock(h, std::move(lock));
        h.takenAgain = true;
    } else {
        // A write failed as in a folder gone, yet the folder held is still
        // at its path, with the game's own files: saved there whole again.
        h.gone = false;
        h.noted = Noted::Held;
    }
    return true;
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
    h.path = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    h.lockFileName = lockFileName;
    h.takenAgain = false;
    holdLock(h, std::move(lock));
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
    h.gone = false;
    h.takenAgain = false;
    h.writtenSince.clear();
    h.noted = Noted::Held;
    h.unavailable.clear();
    h.unavailableError = 0;
    h.writers.clear();
}

void DataFolder::addStateWriter(std::function<bool()> writeWhole)
{
    Held& h = held();
    std::lock_guard<std::mutex> guard(h.mutex);
    h.writers.push_back(std::move(writeWhole));
}

DataFolder::Check DataFolder::checkPath()
{
    Held& h = held();
    std::vector<std::function<bool()>> writers;
    {
        std::lock_guard<std::mutex> guard(h.mutex);
        if (!h.lock || pathNamesHeld(h)) {
            return Check::AtPath;
        }
        if (!takeAgain(h)) {
            return Check::Unavailable;
        }
        writers = h.writers;
    }
    // The whole state goes to the folder at the path, each store changed or
    // not: a store written before the folder left keeps nothing there now.
    // A writer's own saves find the path holding the folder again.
    for (const auto& writeWhole : writers) {
        writeWhole();
    }
    return Check::TakenAgain;
}

std::string DataFolder::unavailableReason()
{
    Held& h = held();
    std::lock_guard<std::mutex> guard(h.mutex);
    if (!h.lock || pathNamesHeld(h)) {
        return std::string();
    }
    return h.unavailable.empty() ? "the data folder is gone from its path" : h.unavailable;
}

DataFolder::Open DataFolder::openFolderOf(const std::string& path, bool forWrite, Target& target)
{
    Held& h = held();
    // Also keeps a folder from being taken again while another thread opens
    // in it (the URL cache writes from its download threads).
    std::lock_guard<std::mutex> guard(h.mutex);
    if (!h.lock) {
        return Open::Outside;
    }
    const std::vector<std::string> parts = partsWithin(h, path);
    if (parts.empty()) {
        return Open::Outside;
    }
    if (forWrite && !pathNamesHeld(h)) {
        // Written only where its path says; checkPath takes it again first.
        errno = h.unavailableError != 0 ? h.unavailableError : ENOENT;
        return Open::Refused;
    }
    // A descriptor of its own, with its own position for a listing.
    int fd = ::openat(h.lock->directoryFd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    bool foreign = false;
    if (h.takenAgain && h.writtenSince.count(relative) == 0) {
        if (!forWrite) {
            // What is there is another holder's, not the game's state.
            ::close(fd);
            errno = ENOENT;
            return Open::Refused;
        }
        struct stat st;
        foreign = ::fstatat(fd, parts.back().c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    }
    target.dirFd = fd;
    target.name = parts.back();
    target.dirPath = where;
    target.relative = relative;
    target.foreign = foreign;
    target.generation = h.generation;
    return Open::Opened;
}

void DataFolder::wrote(const Target& target)
{
    Held& h = held();
    std::lock_guard<std::mutex> guard(h.mutex);
    if (h.lock && h.takenAgain && target.generation == h.generation) {
        h.writtenSince.insert(target.relative);
    }
}

void DataFolder::writeFailed(const Target& target, int error)
{
    if (error != ENOENT && error != ESTALE) {
        return;
    }
    Held& h = held();
    std::lock_guard<std::mutex> guard(h.mutex);
    if (h.lock && target.generation == h.generation) {
        h.gone = true;
    }
}

namespace {

// The folder that holds `path`, open, and the name in it: the data folder
// the game holds when the path lies in it, else the folder by its path (made
// first for a write). False, errno set, when it cannot be opened.
bool openTarget(const std::string& path, bool forWrite, DataFolder::Target& target)
{
    switch (DataFolder::openFolderOf(path, forWrite, target)) {
    case DataFolder::Open::Opened:
        return true;
    case DataFolder::Open::Refused:
        return false;
    case DataFolder::Open::Outside:
        break;
    }
    target = DataFolder::Target();
    return DurableWrite::openFolderOf(path, forWrite, target);
}

}  // namespace

bool DataFolder::writeFile(const std::string& path, const std::string& bytes)
{
    Target target;
    if (!openTarget(path, true, target)) {
        s_lastWriteError = errno;
        log("FileUtils: cannot save \"%s\": %s", escapeForLog(path).c_str(), std::strerror(errno));
        return false;
    }
    const int error = DurableWrite::replace(target, path, bytes);
    if (error != 0) {
        s_lastWriteError = error;
        writeFailed(target, error);
        ::close(target.dirFd);
        return false;
    }
    ::close(target.dirFd);
    wrote(target);
    testing::durableWriteDone();
    return true;
}

int DataFolder::lastWriteError()
{
    return s_lastWriteError;
}

bool DataFolder::readFile(const std::string& path, std::string& bytes, int& error, std::size_t maxBytes)
{
    bytes.clear();
    // Within the data folder the game holds, the folder it locked; elsewhere,
    // the path as it is.
    Target target;
    switch (openFolderOf(path, false, target)) {
    case Open::Refused:
        error = errno;
        return false;
    case Open::Outside:
        target.dirFd = AT_FDCWD;
        target.name = path;
        break;
    case Open::Opened:
        break;
    }
    error = DurableWrite::readIn(target.dirFd, target.name, bytes, maxBytes);
    if (target.dirFd != AT_FDCWD) {
        ::close(target.dirFd);
    }
    return error == 0;
}

std::string DataFolder::setAside(const std::string& path, const std::string& why)
{
    Target target;
    if (!openTarget(path, false, target)) {
        DurableWrite::logNotSetAside(path, why, errno);
        return std::string();
    }
    std::string aside = DurableWrite::setAsideIn(target.dirFd, target.dirPath, target.name, why);
    ::close(target.dirFd);
    return aside;
}

}  // namespace cocos2d
