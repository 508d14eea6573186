#pragma once

#include <string>

namespace cocos2d {

// An exclusive lock on a directory, so that one process at a time uses what
// is in it: a lock file inside it, locked with flock and held while this
// object lives. The kernel drops the lock when the process ends, however it
// ends, so a killed holder never leaves the directory locked.
class DirectoryLock {
public:
    enum class Result { Locked, InUse, Failed };

    DirectoryLock() = default;
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Locks `dir` through its file `fileName` (made empty when missing).
    // InUse when another holder has the lock (another process, or another
    // DirectoryLock on the same directory); Failed, with the reason in `error`
    // (FileUtils::describeReadError words it), when the lock file cannot be
    // opened or locked. A link or anything else than a regular file in the
    // lock file's place is never opened through.
    Result lock(const std::string& dir, const std::string& fileName, int& error);
    bool isLocked() const { return _fd >= 0; }

private:
    int _fd = -1;
};

}  // namespace cocos2d
