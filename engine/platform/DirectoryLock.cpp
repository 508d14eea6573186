#include "platform/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/FileUtils.h"

namespace cocos2d {

DirectoryLock::~DirectoryLock()
{
    if (_fd >= 0) {
        ::close(_fd);
    }
}

DirectoryLock::Result DirectoryLock::lock(const std::string& dir, const std::string& fileName, int& error)
{
    if (_fd >= 0) {
        return Result::Locked;
    }
    std::string path = dir;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += fileName;
    // Read-only is enough for flock and never writes; O_NOFOLLOW refuses a
    // link, O_NONBLOCK keeps a FIFO from stopping the program. Not passed on
    // to the programs the game starts (a browser for a link).
    int fd = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = errno;
        return Result::Failed;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = FileUtils::kNotRegularFile;
        ::close(fd);
        return Result::Failed;
    }
    int status;
    do {
        status = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (status != 0 && errno == EINTR);
    if (status != 0) {
        error = errno;
        ::close(fd);
        return error == EWOULDBLOCK ? Result::InUse : Result::Failed;
    }
    _fd = fd;
    return Result::Locked;
}

}  // namespace cocos2d
