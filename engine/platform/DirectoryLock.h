#pragma once

#include <string>

namespace cocos2d {

// An exclusive lock on a directory, so that one process at a time uses what
// is in it: the directory itself and a lock file inside it, both locked with
// flock and held while this object lives. The directory's lock holds even
// when the lock file is removed meanwhile; the file's lock keeps out holders
// that look only at the file. The kernel drops the locks when the process
// ends, however it ends, so a killed holder never leaves the directory
// locked; the lock file itself stays.
class DirectoryLock {
public:
    enum class Result { Locked, InUse, Failed };

    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Locks `dir`, then its file `fileName` (made empty when missing). InUse
    // when another holder has either lock (another process, or another
    // DirectoryLock on the same directory); Failed, with the reason in `error`
    // (DurableWrite::describeReadError words it), when the directory or the lock
    // file cannot be opened or locked. A link or anything else than a
    // regular file in the lock file's place is never opened through.
    Result lock(const std::string& dir, const std::string& fileName, int& error);
    // The same for the folder `name` in the open folder `parentFd` (a link
    // there is not followed); `dir` is its path, for failedPath().
    Result lockAt(int parentFd, const std::string& name, const std::string& dir, const std::string& fileName,
                  int& error);
    bool isLocked() const { return _fd >= 0; }
    // The locked directory, open for as long as the lock is held (-1 before):
    // it stays the same directory when it is moved or renamed meanwhile.
    int directoryFd() const { return _dirFd; }
    // What the last lock() that did not lock stopped at: the directory or the
    // lock file.
    const std::string& failedPath() const { return _failedPath; }

private:
    // Locks the open folder `dirFd` (given over: closed unless locked), then its lock file.
    Result lockOpened(int dirFd, const std::string& dir, const std::string& fileName, int& error);

    int _dirFd = -1;
    int _fd = -1;
    std::string _failedPath;
};

}  // namespace cocos2d
