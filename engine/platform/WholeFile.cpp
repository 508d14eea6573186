#include "platform/WholeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

namespace cocos2d {

namespace {

// A new, empty file beside `path`, open for writing; -1 with errno set when
// none could be made. O_EXCL: a file or link already at a name is never
// opened, another name is drawn.
int createBeside(const std::string& path, std::string& tmpPath)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Names need not be secret, only unlikely to meet: O_EXCL settles the rest.
    static std::atomic<unsigned> calls{0};
    std::seed_seq seed{static_cast<unsigned>(::getpid()), calls.fetch_add(1),
                       static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
    std::mt19937 draw(seed);
    std::uniform_int_distribution<int> letter(0, int(sizeof kLetters) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tmpPath = path + ".tmp.";
        for (int i = 0; i < 6; ++i) {
            tmpPath += kLetters[letter(draw)];
        }
        const int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool writeWholeFile(const std::string& path, const void* data, std::size_t size)
{
    std::string tmpPath;
    const int fd = createBeside(path, tmpPath);
    if (fd < 0) {
        return false;
    }
    // A write past a file-size limit fails with EFBIG here (or kills the
    // process, where SIGXFSZ is not ignored); a short write is carried on
    // until the disk or the limit says no.
    bool ok = writeAll(fd, static_cast<const char*>(data), size);
    int error = ok ? 0 : errno;
    // A file system may report a failed write only at close.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && std::rename(tmpPath.c_str(), path.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(tmpPath.c_str());
        errno = error;
    }
    return ok;
}

}  // namespace cocos2d
