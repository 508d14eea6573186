#pragma once

#include <string>

#include "platform/DirectoryLock.h"

namespace cocos2d {

// The folder where the game keeps its state, held for as long as the game
// runs: locked (DirectoryLock), and written only through the folder that was
// locked, never by its path again. Moved elsewhere, the folder is followed;
// a link that named it may be pointed at another folder without the game
// writing there. Removed, it is made again at its path and locked before
// anything is written in it; while another holder has it, nothing is.
//
// FileUtils asks it for every state file it reads, writes or sets aside:
// a path within the held folder (directly, or in a subfolder such as
// "Caches/") is opened relative to it; any other path is the caller's.
class DataFolder {
public:
    // Locks `dir` with its lock file `lockFileName` and holds it from then
    // on. Locked, InUse or Failed as DirectoryLock says (`error` and
    // failedPath() tell why). Only the first folder locked is held.
    static DirectoryLock::Result hold(const std::string& dir, const std::string& lockFileName, int& error);
    // What the last hold() that did not lock stopped at.
    static std::string failedPath();
    // Lets the folder go (its lock too); paths are the callers' again.
    static void release();

    enum class Open {
        Outside,  // not within the held folder (or none is held)
        Opened,   // `dirFd` is the folder the name is in
        Refused,  // within it, but it cannot be used now; errno says why, a log line said so
    };

    // The folder that holds `path`, opened: a new descriptor in `dirFd` (the
    // caller closes it) and the last part of the path in `name`. For a write
    // (`forWrite`): a removed folder is made and locked again first,
    // missing subfolders are made, and in a folder made again whatever
    // another holder left at that name is set aside before the game's first
    // write of it. For a read, a name the game has not written in a folder
    // made again reads as missing (ENOENT, Refused), as the game's own state
    // is not there. `dirPath` is the folder's path, for log lines.
    static Open openFolderOf(const std::string& path, bool forWrite, int& dirFd, std::string& name,
                             std::string& dirPath);
};

}  // namespace cocos2d
