#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/DurableWrite.h"

namespace cocos2d {

DirectoryLock::~DirectoryLock()
{
    if (_fd >= 0) {
        ::close(_fd);
    }
    if (_dirFd >= 0) {
        ::close(_dirFd);
    }
}

namespace {

// Takes the lock on `fd` without waiting: Locked, InUse when another holder
// has it, Failed with the reason in `error`.
DirectoryLock::Result lockOpenFile(int fd, int& error)
{
    int status;
    do {
        status = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status == 0) {
        return DirectoryLock::Result::Locked;
    }
    error = errno;
    return error == EWOULDBLOCK ? DirectoryLock::Result::InUse : DirectoryLock::Result::Failed;
}

}  // namespace

DirectoryLock::Result DirectoryLock::lock(const std::string& dir, const std::string& fileName, int& error)
{
    return lockAt(AT_FDCWD, dir, dir, fileName, error);
}

DirectoryLock::Result DirectoryLock::lockAt(int parentFd, const std::string& name, const std::string& dir,
                                            const std::string& fileName, int& error)
{
    if (_fd >= 0) {
        return Result::Locked;
    }
    // The directory first: whatever becomes of the lock file while the
    // holder runs (removed by hand, or with the rest of the folder's
    // contents), the directory stays what it was and stays locked.
    // A link at the folder's own place is not followed: the caller names the
    // folder itself (its path resolved once, at start).
    const int dirFd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    _failedPath = dir;
    if (dirFd < 0) {
        error = errno;
        return Result::Failed;
    }
    return lockOpened(dirFd, dir, fileName, error);
}

DirectoryLock::Result DirectoryLock::lockOpened(int dirFd, const std::string& dir, const std::string& fileName,
                                                int& error)
{
    Result result = lockOpenFile(dirFd, error);
    if (result != Result::Locked) {
        ::close(dirFd);
        return result;
    }
    // Then the lock file, which holders that lock only it still look at.
    _failedPath = dir + (!dir.empty() && dir.back() != '/' ? "/" : "") + fileName;
    // Read-only is enough for flock and never writes; O_NOFOLLOW refuses a
    // link, O_NONBLOCK keeps a FIFO from stopping the program. Not passed on
    // to the programs the game starts (a browser for a link). Opened in the
    // folder locked, whatever its path names now.
    int fd = ::openat(dirFd, fileName.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                      0644);
    if (fd < 0) {
        error = errno;
        ::close(dirFd);
        return Result::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = DurableWrite::kNotRegularFile;
        result = Result::Failed;
    } else {
        result = lockOpenFile(fd, error);
    }
    if (result != Result::Locked) {
        ::close(fd);
        ::close(dirFd);
        return result;
    }
    _dirFd = dirFd;
    _fd = fd;
    _failedPath.clear();
    return Result::Locked;
}

}  // namespace cocos2d
