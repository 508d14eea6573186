/*
 * Points standard error at an anonymous memory file from construction until finish(), keeping a
 * duplicate of the old descriptor to put back. finish() restores it, reads the memory file and
 * returns its text; the destructor calls finish(0) so standard error comes back either way.
 */
#include "platform/KeptStandardError.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace cocos2d {

KeptStandardError::KeptStandardError()
{
    // Sends anything stdio still buffers to the real standard error first.
    std::fflush(stderr);
    _saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (_saved < 0) {
        return;
    }
    _kept = ::memfd_create("zivara-kept-stderr", MFD_CLOEXEC);
    if (_kept < 0 || ::dup2(_kept, STDERR_FILENO) < 0) {
        if (_kept >= 0) {
            ::close(_kept);
            _kept = -1;
        }
        ::close(_saved);
        _saved = -1;
    }
}

KeptStandardError::~KeptStandardError()
{
    finish(0);
}

std::string KeptStandardError::finish(size_t limit)
{
    if (_saved < 0) {
        return "";
    }
    std::fflush(stderr);
    ::dup2(_saved, STDERR_FILENO);
    ::close(_saved);
    _saved = -1;
    std::string kept;
    char buffer[1024];
    off_t at = 0;
    ssize_t n;
    // The limit is checked before each 1024-byte read, so up to limit + 1023 bytes may be kept;
    // with limit 0 nothing is read.
    while (kept.size() < limit && (n = ::pread(_kept, buffer, sizeof buffer, at)) > 0) {
        kept.append(buffer, size_t(n));
        at += n;
    }
    ::close(_kept);
    _kept = -1;
    while (!kept.empty() && (kept.back() == '\n' || kept.back() == ' ')) {
        kept.pop_back();
    }
    return kept;
}

}  // namespace cocos2d
